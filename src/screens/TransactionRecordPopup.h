#pragma once
// The player's wallet history, every credit and debit, one server page at a time.
#include "screens/common/HistoryPopup.h"

namespace Korvane::UI {

class TransactionRecordPopup : public HistoryPopup {
protected:
    void Load() override;
};

}  // namespace Korvane::UI
