#pragma once
// One bonus milestone: the races to play and the bonus they earn.
#include "api/records/BonusMilestone.h"
#include "platform/engine/Component.h"

namespace platform {
class Text;
}

namespace Korvane::UI {

class BonusItem : public platform::Component {
public:
    platform::Text* totalGameText = nullptr;
    platform::Text* bonusText = nullptr;

    void Fill(const BonusMilestone& milestone);
};

}  // namespace Korvane::UI
