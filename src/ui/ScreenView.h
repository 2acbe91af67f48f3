#pragma once
// One screen of a scene's controller, with its identifier.
#include "ui/ScreenName.h"

namespace UISystem {

class Screen;

struct ScreenView {
    Screen* screen = nullptr;
    ScreenName screenName = ScreenName::None;
    bool hasNavBar = false;  ///< kept from the scene data; no operation reads it
};

}  // namespace UISystem
