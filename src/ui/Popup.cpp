/*
 * Opens and closes a panel in step with the stack of the screen beneath it, fills its label and
 * routes the back key. Showing takes a draw order, updates the stack and then runs the base show;
 * hiding tells the screen first. A back key press is decided in the update pass and acted on in
 * the late pass.
 */
#include "ui/Popup.h"

#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/prefabs/ComponentRegistry.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Text.h"
#include "ui/InformationPopup.h"
#include "ui/Screen.h"

#include <algorithm>
#include <cctype>

namespace UISystem {

void Popup::OnCreate() {
    BaseUI::OnCreate();
    if (transform().childCount() > 0) overlay = &transform().GetChild(0)->gameObject();
}

void Popup::Hide() {
    if (parentScreen) parentScreen->ShowNcessoryBaseUI(this);
    BaseUI::Hide();
}

void Popup::Show(Screen* screen, bool changeOrientation) {
    parentScreen = screen;
    if (screen) {
        SetSortingOrder(screen->GetSortingOrder() + 1);
        screen->HideUnncessoryBaseUI(this);
    }
    Show(changeOrientation);
}

void Popup::Fill(const std::string& description) {
    platform::Text* label = nullptr;
    if (content && content->transform().childCount() > 0) {
        platform::Transform* first = content->transform().GetChild(0);
        if (first->childCount() > 0)
            label = first->GetChild(0)->gameObject().GetComponent<platform::Text>();
    }
    if (!label) {
        platform::Log::Error("{}: no text label under the content's first child",
                             gameObject().name);
        return;
    }
    // Works on bytes: the unsigned char parameter matters because std::toupper is undefined for
    // negative values, which a signed char holds for non-ASCII text.
    std::string upper = description;
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    label->SetText(std::move(upper));
}

void Popup::OnUpdate() {
    backPending = backKeyAction && canvas && canvas->enabled() && TakesBackKey();
}

void Popup::OnLateUpdate() {
    if (!backPending) return;
    // Cleared before the action runs, so one press runs it once.
    backPending = false;
    backKeyAction();
}

bool Popup::TakesBackKey() const {
    if (!BackKeyPressed()) return false;
    // A message shown over the popup does not take the key: it closes by itself.
    if (parentScreen) {
        // Walks from the top down to this popup. With a stack of screen, A, B, popup B meets
        // itself at once and takes the key, while A meets B first and leaves it.
        for (auto above = parentScreen->visibleBaseUI.rbegin();
             above != parentScreen->visibleBaseUI.rend(); ++above) {
            if (*above == this) break;
            if (!dynamic_cast<const Korvane::UI::InformationPopup*>(*above)) return false;
        }
    }
    return true;
}

}  // namespace UISystem

KV_REGISTER_COMPONENT_AS(UISystem::Popup, Popup, UISystem::BaseUI::Fields(f));
