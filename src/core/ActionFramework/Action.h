#pragma once
// A configured action that a scene runs at a given moment (see ActionHook).
namespace ActionFramework {

class Action {
public:
    virtual ~Action() = default;
    virtual void ExecuteAction() = 0;

protected:
    Action() = default;
    Action(const Action&) = default;
    Action& operator=(const Action&) = default;
};

}  // namespace ActionFramework
