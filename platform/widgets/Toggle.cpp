/*
 * Holds an on/off state, shows it by enabling a graphic, and keeps its group informed. The toggle
 * registers with the group only while active and enabled, and registered remembers that, so a
 * registration is undone once. The referrer link lasts longer, through disabling, until the group
 * changes or the toggle is destroyed.
 */
#include "platform/widgets/Toggle.h"

#include "platform/prefabs/ComponentRegistry.h"
#include "platform/widgets/Graphic.h"
#include "platform/widgets/ToggleGroup.h"

namespace platform {

void Toggle::Set(bool value, bool notify) {
    if (isOn == value) return;
    // Alone in a group that may not be all off, the toggle that is on stays on.
    if (!value && group && group->IsActiveAndEnabled() && IsActiveAndEnabled() &&
        !group->allowSwitchOff) {
        bool othersOn = false;
        for (Toggle* t : group->toggles())
            othersOn = othersOn || (t != this && t->isOn);
        if (!othersOn) return;
    }
    // Stored before the group hears of it, so another toggle switched off in response finds this
    // one on and passes the check above.
    isOn = value;
    if (isOn && group && group->IsActiveAndEnabled() && IsActiveAndEnabled())
        group->NotifyToggleOn(*this, notify);
    ShowGraphic();
    if (notify) onValueChanged.Raise(isOn);
}

void Toggle::SetGroup(ToggleGroup* newGroup) {
    if (group && registered) group->UnregisterToggle(*this);
    registered = false;
    if (group && group != newGroup) group->RemoveReferrer(*this);
    group = newGroup;
    if (group) group->AddReferrer(*this);
    if (group && IsActiveAndEnabled()) {
        group->RegisterToggle(*this);
        registered = true;
        if (isOn) group->NotifyToggleOn(*this);
    }
}

void Toggle::OnPointerClick(const PointerEvent&) {
    if (IsActiveAndEnabled() && IsInteractable()) SetIsOn(!isOn);
}

void Toggle::OnCreate() {
    if (group) group->AddReferrer(*this);
    ShowGraphic();
}

void Toggle::OnEnable() {
    // SetGroup registers only an active, enabled toggle, so one whose group was set earlier joins
    // here.
    SetGroup(group);
}

// The group pointer and the referrer stay, so that OnEnable can join again.
void Toggle::OnDisable() {
    if (group && registered) group->UnregisterToggle(*this);
    registered = false;
    Selectable::OnDisable();
}

void Toggle::OnDestroy() {
    if (group && registered) group->UnregisterToggle(*this);
    if (group) group->RemoveReferrer(*this);
    registered = false;
    group = nullptr;
    Selectable::OnDestroy();
}

void Toggle::ShowGraphic() {
    if (graphic) graphic->SetEnabled(isOn);
}

KV_REGISTER_COMPONENT(Toggle, Selectable::Fields(f), f.Field("isOn", &Toggle::isOn),
                      f.Field("group", &Toggle::group), f.Field("graphic", &Toggle::graphic));

}  // namespace platform
