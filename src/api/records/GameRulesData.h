#pragma once
// The game rules page.
#include "api/records/ContentPage.h"

namespace Korvane {

struct GameRulesData : ContentPage {};

}  // namespace Korvane
