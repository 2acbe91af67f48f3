#include "screens/common/AccountVerification.h"

#include "api/APIManager.h"
#include "api/records/ResendOtpDataParser.h"
#include "api/records/VerifyOtpDataParser.h"
#include "core/GameConstants.h"
#include "core/PlayerProfileStore.h"
#include "screens/common/AccountPopupSupport.h"
#include "screens/common/ServerRequest.h"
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
    PlayerProfileStore::StoreAccount(profile);
}

void VerifyOtpCode(const std::string& code, const ReplyGuard& guard, UISystem::Screen* over,
                   std::function<void()> onAcknowledged) {
    ServerRequest::Send<VerifyOtpDataParser>(
        guard, ServerRequest::Over(over),
        [&code](APIManager& api, auto onReply, auto onFailed) {
            api.VerifyOTP(code, std::move(onReply), std::move(onFailed));
        },
        [over, onAcknowledged](const VerifyOtpDataParser& record) {
            if (!record.Data || record.Status != ReplyStatus::SUCCESS)
                return ShowMessageOver(over, record.Message);
            StoreVerifiedProfile(*record.Data);
            ShowMessageOver(over, std::string(GameConstants::InfoConstants::verifiedMobileNumber),
                            {onAcknowledged});
        });
}

void ResendOtpCode(const ReplyGuard& guard, UISystem::Screen* over) {
    ServerRequest::Send<ResendOtpDataParser>(
        guard, ServerRequest::Over(over),
        [](APIManager& api, auto onReply, auto onFailed) {
            api.ResendOTP(std::string(GameConstants::UserMobileNumber), std::move(onReply),
                          std::move(onFailed));
        },
        [over](const ResendOtpDataParser& record) { ShowMessageOver(over, record.Message); });
}

}  // namespace Korvane::UI
