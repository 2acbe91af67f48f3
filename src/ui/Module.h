#pragma once
// A sub-panel of a screen, switched by Screen::ChangeModule.
#include "ui/BaseUI.h"

namespace UISystem {

class Module : public BaseUI {};

}  // namespace UISystem
