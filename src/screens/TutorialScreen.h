#pragma once
// A static page of how to play; its Continue button is there for the layout and does nothing.
#include "ui/Screen.h"

namespace Korvane::UI {

class TutorialScreen : public UISystem::Screen {};

}  // namespace Korvane::UI
