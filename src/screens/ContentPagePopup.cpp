/*
 * Fetches the content page named by PageCode each time the popup is enabled and puts its text in
 * the label. Derived popups supply the page code, the reply reader and the screen to go to. The
 * back key and the continue button close it the same way.
 */
#include "screens/ContentPagePopup.h"

#include "api/APIManager.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Text.h"
#include "screens/common/AccountPopupSupport.h"
#include "screens/common/ServerRequest.h"

namespace Korvane::UI {

void ContentPagePopup::OnCreate() {
    Popup::OnCreate();
    SetBackKeyAction([this] { OnContinueButton(); });
    buttons.Bind(continueButton, [this] { OnContinueButton(); });
}

void ContentPagePopup::Enable() {
    Popup::Enable();
    ServerRequest::SendAndRead(
        guard, ServerRequest::Over(*this, SOMETHING_WENT_WRONG),
        [this](APIManager& api, auto onReply, auto onFailed) {
            api.GetCMS(PageCode(), std::move(onReply), std::move(onFailed));
        },
        [this](std::string_view reply) { return Read(reply); },
        [this](const Reply& read) {
            // Read can return a page with success false; the label then keeps its text.
            if (read.success && contentText) contentText->SetText(read.page.PageContent);
        });
}

void ContentPagePopup::OnContinueButton() {
    Hide();
    ChangeTo(CloseTarget());
}

}  // namespace Korvane::UI
