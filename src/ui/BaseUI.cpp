/*
 * Shows and hides one view, through its animator if it has one, otherwise by switching its canvas
 * directly. Creation looks up the optional parts, and later calls skip those that are null. The
 * active flag makes a repeated Show do nothing, whereas Hide runs every time.
 */
#include "ui/BaseUI.h"

#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/CanvasGroup.h"
#include "platform/widgets/UiInput.h"
#include "platform/widgets/UiSystem.h"
#include "ui/animations/UIAnimation.h"
#include "ui/animations/UIAnimator.h"

namespace UISystem {

void BaseUI::OnCreate() {
    platform::Transform& own = transform();
    // With an index of 1 the object needs two children; with fewer, content is not assigned and
    // canvasGroup becomes null.
    if (ContentIndex() < own.childCount()) content = &own.GetChild(ContentIndex())->gameObject();
    canvas = GetComponent<platform::Canvas>();
    canvasGroup = content ? content->GetComponent<platform::CanvasGroup>() : nullptr;
    uiAnimator = GetComponent<UIAnimator>();
    uiAnimation = GetComponent<UIAnimation>();
    if (auto* list = dynamic_cast<PopupList*>(this)) list->PairPopupViews();
}

bool BaseUI::BackKeyPressed() const {
    platform::UiSystem* ui = platform::UiSystem::Of(engine());
    return ui && ui->input().BackPressedThisFrame();
}

void BaseUI::Disable() {
    if (canvas) canvas->SetEnabled(false);
    active = false;
}

void BaseUI::Enable() {
    if (canvas) canvas->SetEnabled(true);
    active = true;
}

void BaseUI::Show(bool changeOrientation) {
    if (active) return;
    if (canvasGroup) canvasGroup->interactable = true;
    if (changeOrientation) ChangeScreen();
    if (uiAnimator) {
        // A hide still under way is stopped first, so the two do not run against each other.
        uiAnimator->StopHide();
        uiAnimator->StartShow();
    } else {
        Enable();
    }
    // The animator branch does not call Enable() here, so the flag is set for both.
    active = true;
    Redraw();
}

void BaseUI::Show() {
    Show(true);
}

void BaseUI::Hide() {
    if (canvasGroup) canvasGroup->interactable = false;
    if (uiAnimator) {
        uiAnimator->StopShow();
        uiAnimator->StartHide();
    } else {
        Disable();
    }
    // Cleared without waiting for the animator, so Show() is accepted again at once.
    active = false;
}

int BaseUI::GetSortingOrder() const {
    return canvas ? canvas->sortingOrder : 0;
}

void BaseUI::SetSortingOrder(int sortingOrder) {
    if (canvas) canvas->sortingOrder = sortingOrder;
}

// Leaves the active flag alone: Show() still returns early on an active view whose canvas was
// switched off here.
void BaseUI::ToggleCanvas(bool status) {
    if (canvas) canvas->SetEnabled(status);
}

void BaseUI::ChangeScreen() {
    if (platform::UiSystem* ui = platform::UiSystem::Of(engine()))
        ui->screen().RequestOrientation(screenOrientation);
}

}  // namespace UISystem
