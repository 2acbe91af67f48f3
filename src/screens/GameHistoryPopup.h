#pragma once
// The player's past races for money, newest first, one server page at a time.
#include "screens/common/HistoryPopup.h"

namespace Korvane::UI {

class GameHistoryPopup : public HistoryPopup {
public:
    static constexpr const char* RACE_HISTORY_NOT_RETRIEVED = "Race History not retrieve";

protected:
    void Load() override;
};

}  // namespace Korvane::UI
