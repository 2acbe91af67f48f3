#pragma once
// Makes its toggles exclusive: at most one is on, and exactly one unless allowSwitchOff.
// Toggles join when they are enabled with the group set; when the group starts, a group that
// may not be all off turns its first toggle on, and of several that are on keeps the first.
#include "platform/engine/Component.h"

#include <vector>

namespace platform {

class Toggle;

class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;

    /// Turns every other toggle of the group off.
    void NotifyToggleOn(Toggle& toggle, bool notify = true);
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    Toggle* FirstActiveToggle() const;
    /// Turns them all off, even when the group does not allow it.
    void SetAllTogglesOff(bool notify = true);
    void EnsureValidState();
    const std::vector<Toggle*>& toggles() const { return members; }

    void RegisterToggle(Toggle& toggle);
    void UnregisterToggle(Toggle& toggle);
    /// Toggles whose group this is, enabled or not: the group clears their pointer when it goes.
    void AddReferrer(Toggle& toggle);
    void RemoveReferrer(Toggle& toggle);

    void OnStart() override { EnsureValidState(); }
    void OnDestroy() override;

private:
    std::vector<Toggle*> members;  ///< enabled toggles, in the order they joined
    std::vector<Toggle*> referrers;
};

}  // namespace platform
