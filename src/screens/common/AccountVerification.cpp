#include "screens/common/AccountVerification.h"

#include "api/APIManager.h"
#include "api/records/ResendOtpDataParser.h"
#include "api/records/VerifyOtpDataParser.h"
#include "core/GameConstants.h"
#include "core/PlayerProfileStore.h"
#include "screens/common/AccountPopupSupport.h"
#include "ui/CanvasUtility.h"

#include <algorithm>

namespace Korvane::UI {

void OpenListedPopup(UISystem::Screen* screen, const std::vector<UISystem::PopupView>& popupViews,
                     UISystem::PopupName name) {
    const bool listed =
        std::any_of(popupViews.begin(), popupViews.end(),
                    [name](const UISystem::PopupView& view) { return view.popupName == name; });
    if (listed)
        UISystem::CanvasUtility::ShowPopups(screen, popupViews, name);
    else
        UISystem::CanvasUtility::ShowPopups(screen, name);
}

void StoreVerifiedProfile(const VerifyOtpData& profile) {
    StoreAccount(profile);
}

void VerifyOtpCode(const std::string& code, const ReplyGuard& guard, UISystem::Screen* over,
                   std::function<void()> onAcknowledged) {
    if (!ServerCallsOn()) return;
    ShowLoading();
    APIManager::Instance->VerifyOTP(
        code, guard.Wrap([over, onAcknowledged](std::string_view reply) {
            const std::optional<VerifyOtpDataParser> record =
                ReadRecord<VerifyOtpDataParser>(reply);
            if (record && record->Data && record->Status == ReplyStatus::SUCCESS) {
                StoreVerifiedProfile(*record->Data);
                ShowMessageOver(over,
                                std::string(GameConstants::InfoConstants::verifiedMobileNumber),
                                {onAcknowledged});
            } else if (record) {
                ShowMessageOver(over, record->Message);
            }
            HideLoading();
        }),
        guard.Wrap([over](std::string_view error) {
            ShowMessageOver(over, std::string(error));
            HideLoading();
        }));
}

void ResendOtpCode(const ReplyGuard& guard, UISystem::Screen* over) {
    if (!ServerCallsOn()) return;
    ShowLoading();
    APIManager::Instance->ResendOTP(std::string(GameConstants::UserMobileNumber),
                                    guard.Wrap([over](std::string_view reply) {
                                        const std::optional<ResendOtpDataParser> record =
                                            ReadRecord<ResendOtpDataParser>(reply);
                                        if (record) ShowMessageOver(over, record->Message);
                                        HideLoading();
                                    }),
                                    guard.Wrap([over](std::string_view error) {
                                        ShowMessageOver(over, std::string(error));
                                        HideLoading();
                                    }));
}

}  // namespace Korvane::UI
