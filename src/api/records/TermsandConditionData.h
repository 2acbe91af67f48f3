#pragma once
// The terms and conditions page.
#include "api/records/ContentPage.h"

namespace Korvane {

struct TermsandConditionData : ContentPage {};

}  // namespace Korvane
