#pragma once
// The navigation bar of a scene; no operation uses it beyond showing and hiding.
#include "ui/BaseUI.h"

namespace UISystem {

class NavBar : public BaseUI {};

}  // namespace UISystem
