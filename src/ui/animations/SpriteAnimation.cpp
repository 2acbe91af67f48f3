/*
 * Shows the next picture of a looped list on each running call, so the pace follows the number of
 * calls and not the percentage.
 */
#include "ui/animations/SpriteAnimation.h"

#include "platform/prefabs/ComponentRegistry.h"
#include "ui/animations/AnimationCurveField.h"

namespace UISystem {

void SpriteAnimation::OnCreate() {
    image = GetComponent<platform::Image>();
    Animatable::OnCreate();
}

void SpriteAnimation::OnAnimationRunning(float percentage) {
    Animatable::OnAnimationRunning(percentage);
    if (sprites.empty()) return;
    const int count = static_cast<int>(sprites.size());
    // The second modulo also brings a negative i into range: with 4 pictures, i = -3 gives 2, and
    // i = 3 wraps to 0.
    const int next = ((i + 1) % count + count) % count;
    if (image) image->SetSprite(sprites[static_cast<size_t>(next)]);
    i = next;  // kept in range so a long run cannot overflow
}

}  // namespace UISystem

KV_REGISTER_COMPONENT_AS(UISystem::SpriteAnimation, SpriteAnimation,
                         UISystem::Animatable::Fields(f),
                         f.Field("sprites", &UISystem::SpriteAnimation::sprites));
