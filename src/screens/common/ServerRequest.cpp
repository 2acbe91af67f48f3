/*
 * Builds the message targets that Send and SendAndRead use for errors.
 */
#include "screens/common/ServerRequest.h"

#include "ui/Popup.h"

namespace Korvane::UI {

ServerRequest::Messages ServerRequest::Over(const UISystem::Popup& popup, std::string unreadable) {
    // The popup is held by reference, so it must outlive any call to this handler.
    return {[&popup](const std::string& text) { ShowMessageOver(popup.parentScreen, text); },
            std::move(unreadable)};
}

ServerRequest::Messages ServerRequest::Over(UISystem::Screen* screen, std::string unreadable) {
    return {[screen](const std::string& text) { ShowMessageOver(screen, text); },
            std::move(unreadable)};
}

}  // namespace Korvane::UI
