#pragma once
// The player's withdrawal history, every request with its state, one server page at a time.
#include "screens/common/HistoryPopup.h"

namespace Korvane::UI {

class WithdrawalHistoryPopup : public HistoryPopup {
protected:
    void Load() override;
};

}  // namespace Korvane::UI
