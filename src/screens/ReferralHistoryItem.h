#pragma once
// One referral bonus: how much, from which referred player, on which day.
#include "api/records/ReferralBonusHistoryRecord.h"
#include "platform/engine/Component.h"

namespace platform {
class Text;
}

namespace Korvane::UI {

class ReferralHistoryItem : public platform::Component {
public:
    platform::Text* AmountText = nullptr;
    platform::Text* PlayerNameText = nullptr;
    platform::Text* DateText = nullptr;

    void Fill(const ReferralBonusHistoryRecord& record);
};

}  // namespace Korvane::UI
