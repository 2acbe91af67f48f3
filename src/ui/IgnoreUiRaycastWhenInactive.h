#pragma once
// A pointer hit on its widget counts only while the widget's object is active in the scene.
#include "platform/engine/Component.h"
#include "platform/widgets/UiRaycastFilter.h"

class IgnoreUiRaycastWhenInactive : public platform::Component, public platform::UiRaycastFilter {
public:
    bool IsRaycastLocationValid(platform::Vector2 screenPoint) const override;
};
