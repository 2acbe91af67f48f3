#pragma once
// One row of the race history: the race, the opponent, the entry and what it paid, when.
#include "api/records/RaceHistoryRecord.h"
#include "platform/engine/Component.h"

namespace platform {
class Text;
}

namespace Korvane::UI {

class RaceHistoryItem : public platform::Component {
public:
    platform::Text* IdText = nullptr;
    platform::Text* OpponentNameText = nullptr;
    platform::Text* BetAmountText = nullptr;
    platform::Text* WinAmountText = nullptr;
    platform::Text* DateText = nullptr;
    platform::Text* TimeText = nullptr;

    /// The winning amount is green for a won race, red for a lost one (zero as well).
    void Fill(const RaceHistoryRecord& record);
};

}  // namespace Korvane::UI
