/*
 * Turns the answers to a rematch question into calls on whichever race controller is current.
 * Accepting first goes through a server request, whose outcome either reaches the controller or
 * becomes a message over the parent screen, while denying reaches the controller without a
 * request. With no controller in the scene, either answer ends as a logged error.
 */
#include "race/PlayagainPopup.h"

#include "platform/engine/Log.h"
#include "platform/prefabs/ComponentRegistry.h"
#include "platform/widgets/Button.h"
#include "race/RaceControls.h"
#include "race/RematchRequest.h"
#include "screens/common/AccountPopupSupport.h"

namespace Korvane::UI {

void PlayagainPopup::OnCreate() {
    Popup::OnCreate();
    // The handlers capture this popup, so the bindings must not outlive it; OnDestroy clears them.
    buttons.Bind(acceptButton, [this] { OnAcceptPlayAgainRequest(); });
    buttons.Bind(denyButton, [this] { OnDenyPlayAgainRequest(); });
    buttons.Bind(closeButton, [this] { OnClose(); });
}

void PlayagainPopup::OnAcceptPlayAgainRequest() {
    RematchRequest::Send(
        guard, [this](const std::string& message) { ShowInfoPopUp(message); },
        [] {
            // The controller is looked up when this callback runs, not at the click, because it
            // may have gone while the request was under way. The callback captures nothing of the
            // popup.
            if (RaceControls* controls = RaceControls::Current())
                controls->OnAcceptPlayAgainRequestButtonClicked();
            else
                platform::Log::Error("Rematch accepted: no race controller in the scene");
        });
}

void PlayagainPopup::OnDenyPlayAgainRequest() {
    if (RaceControls* controls = RaceControls::Current())
        controls->OnDenyPlayAgainRequestButtonClicked();
    else
        platform::Log::Error("Rematch denied: no race controller in the scene");
}

void PlayagainPopup::ShowInfoPopUp(const std::string& information) {
    ShowMessageOver(parentScreen, information);
}

}  // namespace Korvane::UI

KV_REGISTER_COMPONENT_AS(Korvane::UI::PlayagainPopup, PlayagainPopup, UISystem::BaseUI::Fields(f),
                         f.Field("acceptButton", &Korvane::UI::PlayagainPopup::acceptButton),
                         f.Field("denyButton", &Korvane::UI::PlayagainPopup::denyButton),
                         f.Field("closeButton", &Korvane::UI::PlayagainPopup::closeButton));
