#include "screens/ContentPagePopup.h"

#include "api/APIManager.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Text.h"
#include "screens/common/AccountPopupSupport.h"

namespace Korvane::UI {

void ContentPagePopup::OnCreate() {
    Popup::OnCreate();
    SetBackKeyAction([this] { OnContinueButton(); });
    buttons.Bind(continueButton, [this] { OnContinueButton(); });
}

void ContentPagePopup::Enable() {
    Popup::Enable();
    if (!ServerCallsOn()) return;
    ShowLoading();
    APIManager::Instance->GetCMS(PageCode(),
                                 guard.Wrap([this](std::string_view reply) { OnReply(reply); }),
                                 guard.Wrap([this](std::string_view error) {
                                     HideLoading();
                                     ShowMessageOver(parentScreen, std::string(error));
                                 }));
}

void ContentPagePopup::OnReply(std::string_view reply) {
    HideLoading();
    const std::optional<Reply> read = Read(reply);
    if (!read) return ShowMessageOver(parentScreen, SOMETHING_WENT_WRONG);
    if (read->success && contentText) contentText->SetText(read->page.PageContent);
}

void ContentPagePopup::OnContinueButton() {
    Hide();
    ChangeTo(CloseTarget());
}

}  // namespace Korvane::UI
