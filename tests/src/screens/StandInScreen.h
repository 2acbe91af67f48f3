#pragma once
// A screen with no behaviour of its own, standing in for one built elsewhere, so a test scene's
// controller can change to it.
#include <string>

namespace Korvane::UI::Tests {

inline std::string StandInScreen(const std::string& name) {
    std::string json = R"({"name": ")";
    json += name;
    json += R"(", "layer": "UI",
      "components": [{"type": "Canvas"}, {"type": "UiSampleScreen", "screenOrientation": "Portrait"}],
      "children": [{"name": "Content", "components": [{"type": "RectTransform",
        "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}, {"type": "CanvasGroup"}]}]})";
    return json;
}

}  // namespace Korvane::UI::Tests
