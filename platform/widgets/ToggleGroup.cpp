/*
 * Keeps the toggles of a group exclusive through two lists of plain pointers, which toggles enter
 * and leave by the register and referrer calls. The queries scan members in joining order, so the
 * earliest toggle that is on counts as the first. Turning the others off writes isOn directly,
 * while the wider corrections go through each toggle's own setters.
 */
#include "platform/widgets/ToggleGroup.h"

#include "platform/prefabs/ComponentRegistry.h"
#include "platform/widgets/Toggle.h"

#include <algorithm>

namespace platform {

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool notify) {
    // A copy: a listener may move toggles between groups.
    const std::vector<Toggle*> current = members;
    for (Toggle* other : current) {
        if (other == &toggle || !other->isOn) continue;
        other->isOn = false;
        other->ShowGraphic();
        if (notify) other->onValueChanged.Raise(false);
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    return FirstActiveToggle() != nullptr;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : members)
        if (t->isOn) out.push_back(t);
    return out;
}

Toggle* ToggleGroup::FirstActiveToggle() const {
    for (Toggle* t : members)
        if (t->isOn) return t;
    return nullptr;
}

// allowSwitchOff is raised while the loop runs so that the last toggle still on may go off too,
// and then gets its former value back.
void ToggleGroup::SetAllTogglesOff(bool notify) {
    const bool allowed = allowSwitchOff;
    allowSwitchOff = true;
    const std::vector<Toggle*> current = members;
    for (Toggle* t : current)
        t->Set(false, notify);
    allowSwitchOff = allowed;
}

// With A off, B and C on, the list is {B, C} and the loop, starting at 1, turns off C. With none
// on, A is turned on first and the loop finds nothing more.
void ToggleGroup::EnsureValidState() {
    if (!allowSwitchOff && !AnyTogglesOn() && !members.empty()) members.front()->SetIsOn(true);
    const std::vector<Toggle*> on = ActiveToggles();
    for (size_t i = 1; i < on.size(); ++i)
        on[i]->SetIsOn(false);
}

void ToggleGroup::RegisterToggle(Toggle& toggle) {
    if (std::find(members.begin(), members.end(), &toggle) == members.end())
        members.push_back(&toggle);
}

void ToggleGroup::UnregisterToggle(Toggle& toggle) {
    std::erase(members, &toggle);
}

void ToggleGroup::AddReferrer(Toggle& toggle) {
    if (std::find(referrers.begin(), referrers.end(), &toggle) == referrers.end())
        referrers.push_back(&toggle);
}

void ToggleGroup::RemoveReferrer(Toggle& toggle) {
    std::erase(referrers, &toggle);
}

void ToggleGroup::OnDestroy() {
    // Walks referrers, not members, because a disabled toggle still points at this group.
    for (Toggle* t : referrers) {
        t->group = nullptr;
        t->registered = false;
    }
    referrers.clear();
    members.clear();
}

KV_REGISTER_COMPONENT(ToggleGroup, f.Field("allowSwitchOff", &ToggleGroup::allowSwitchOff));

}  // namespace platform
