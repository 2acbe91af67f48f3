/*
 * Fills the popup's label from its title on creation and hides the popup when the close button is
 * clicked.
 */
#include "ui/UiSamplePopup.h"

#include "platform/prefabs/ComponentRegistry.h"
#include "platform/widgets/Button.h"

namespace Korvane::UI {

void UiSamplePopup::OnCreate() {
    Popup::OnCreate();
    if (!title.empty()) Fill(title);
    if (closeButton) closeSubscription = closeButton->onClick.Subscribe([this] { Hide(); });
}

void UiSamplePopup::OnDestroy() {
    // The handler captures this, so it must not outlive the popup; an id of 0 means nothing was
    // subscribed.
    if (closeButton && closeSubscription) closeButton->onClick.Unsubscribe(closeSubscription);
}

}  // namespace Korvane::UI

KV_REGISTER_COMPONENT_AS(Korvane::UI::UiSamplePopup, UiSamplePopup, UISystem::BaseUI::Fields(f),
                         f.Field("title", &Korvane::UI::UiSamplePopup::title),
                         f.Field("closeButton", &Korvane::UI::UiSamplePopup::closeButton));
