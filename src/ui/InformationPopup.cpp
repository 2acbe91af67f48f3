/*
 * Shows a message that closes by its button or after a set time, running the callbacks given to
 * Show on the way out. Enable starts the timer and Disable stops it; the timer and the button both
 * end in OnCloseButtonClick. The message is written to the texts of both orientations, and
 * ChooseLayout then activates the panel that fits the screen.
 */
#include "ui/InformationPopup.h"

#include "platform/engine/Awaitables.h"
#include "platform/prefabs/ComponentRegistry.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/UiSystem.h"

namespace Korvane::UI {

bool InformationPopup::IsEnable() const {
    return canvas && canvas->enabled();
}

void InformationPopup::OnCreate() {
    Popup::OnCreate();
    if (closeButton)
        closeSubscription = closeButton->onClick.Subscribe([this] { OnCloseButtonClick(); });
}

void InformationPopup::OnDestroy() {
    // The subscribed callback captures this popup, so it has to be removed before the popup is
    // gone; the button could otherwise call into a destroyed object.
    if (closeButton && closeSubscription) closeButton->onClick.Unsubscribe(closeSubscription);
}

void InformationPopup::Enable() {
    Popup::Enable();
    // Enabling again drops the earlier timer, so the popup gets the full waiting time and never
    // has two timers running.
    StopTask(autoCloseTask);
    autoCloseTask = StartTask(AutoClose());
}

void InformationPopup::Disable() {
    StopTask(autoCloseTask);
    Popup::Disable();
}

platform::Task<void> InformationPopup::AutoClose() {
    co_await platform::WaitSeconds{AUTO_CLOSE_SECONDS};
    // Ends here: closing disables the popup, which must not stop the task that is running.
    autoCloseTask = {};
    // If the object became inactive during the wait, the popup is left as it is and the callbacks
    // do not run.
    if (gameObject().ActiveInHierarchy()) OnCloseButtonClick();
}

void InformationPopup::Show(UISystem::Screen* parentScreen, const std::string& information,
                            std::vector<std::function<void()>> callbacks) {
    Popup::Show(parentScreen, false);
    if (infoText) infoText->SetText(information);
    if (infoPortraitText) infoPortraitText->SetText(information);
    actions = std::move(callbacks);
    // The layout is chosen on each Show, from the orientation at that moment.
    ChooseLayout();
}

void InformationPopup::Show(UISystem::Screen* parentScreen, const std::string& information,
                            bool autoHide, std::vector<std::function<void()>> callbacks) {
    Show(parentScreen, information, std::move(callbacks));
    // Comes after Show, because a timer that Enable starts during that call would escape an
    // earlier stop.
    if (!autoHide) StopTask(autoCloseTask);
}

void InformationPopup::ChooseLayout() {
    platform::UiSystem* ui = platform::UiSystem::Of(engine());
    // Without a UI system the layout falls back to landscape.
    const bool portrait = ui && platform::IsPortrait(ui->screen().orientation());
    if (PortraitPanel) PortraitPanel->SetActive(portrait);
    if (LandscapePanel) LandscapePanel->SetActive(!portrait);
}

void InformationPopup::OnCloseButtonClick() {
    // A callback may show the popup again with new callbacks; run the ones of this close.
    const std::vector<std::function<void()>> toRun = actions;
    // The callbacks run in list order and before Hide, and empty ones are skipped.
    for (const auto& action : toRun)
        if (action) action();
    Hide();
    if (LandscapePanel) LandscapePanel->SetActive(false);
    if (PortraitPanel) PortraitPanel->SetActive(false);
}

}  // namespace Korvane::UI

KV_REGISTER_COMPONENT_AS(Korvane::UI::InformationPopup, InformationPopup,
                         UISystem::BaseUI::Fields(f),
                         f.Field("LandscapePanel", &Korvane::UI::InformationPopup::LandscapePanel),
                         f.Field("PortraitPanel", &Korvane::UI::InformationPopup::PortraitPanel),
                         f.Field("infoText", &Korvane::UI::InformationPopup::infoText),
                         f.Field("infoPortraitText",
                                 &Korvane::UI::InformationPopup::infoPortraitText),
                         f.Field("closeButton", &Korvane::UI::InformationPopup::closeButton));
