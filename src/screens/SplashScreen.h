#pragma once
// The start scene's first screen: it moves on at once, to the content download for a known
// player and to the sign-up otherwise, so it is seen only while it hides.
#include "ui/Screen.h"

namespace Korvane::UI {

class SplashScreen : public UISystem::Screen {
public:
    using UISystem::Screen::Show;
    void Show() override;
};

}  // namespace Korvane::UI
