#include "ui/animations/UIAnimation.h"

#include "platform/engine/Log.h"
#include "platform/widgets/Canvas.h"
#include "ui/BaseUI.h"
#include "ui/animations/UIAnimator.h"

namespace UISystem {

void UIAnimation::OnCreate() {
    baseUI = GetComponent<BaseUI>();
    canvas = GetComponent<platform::Canvas>();
    // Without an element yet, bind on first use: it may be added after this component.
    if (baseUI) BindContent();
    if (auto* animator = GetComponent<UIAnimator>()) animator->AddAnimation(this);
}

void UIAnimation::OnDestroy() {
    if (auto* animator = GetComponent<UIAnimator>()) animator->UnregisterAnimation(this);
}

void UIAnimation::BindContent() {
    platform::Transform& self = transform();
    if (!baseUI) {
        platform::Log::Info("No Base UI on : {}", gameObject().name);
        content = self.childCount() > 0 ? &self.GetChild(0)->gameObject() : nullptr;
        return;
    }
    // The element decides which child is its content (a popup's second, after its overlay).
    content = baseUI->content;
    overlay = nullptr;
    if (content && self.childCount() > 1 && &self.GetChild(1)->gameObject() == content)
        overlay = &self.GetChild(0)->gameObject();
}

platform::GameObject* UIAnimation::Content() {
    if (!baseUI) baseUI = GetComponent<BaseUI>();
    if (!content) BindContent();
    return content;
}

}  // namespace UISystem
