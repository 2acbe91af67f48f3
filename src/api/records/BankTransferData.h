#pragma once
// A withdrawal instructions page (UPI or bank transfer).
#include "api/records/ContentPage.h"

namespace Korvane {

struct BankTransferData : ContentPage {};

}  // namespace Korvane
