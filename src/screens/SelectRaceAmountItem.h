#pragma once
// One entry of the race setup's entry-fee list: the fee and the prize; picking it hands the
// entry to the list.
#include "api/records/BettingAmountsDatum.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"

#include <functional>

namespace platform {
class Button;
class Text;
}  // namespace platform

namespace Korvane::UI {

class SelectRaceAmountItem : public platform::Component {
public:
    platform::Text* entryAmountText = nullptr;
    platform::Text* winAmountText = nullptr;
    platform::Button* selectButton = nullptr;

    BettingAmountsDatum data;
    std::function<void(const BettingAmountsDatum&)> onSelect;

    void Fill(const BettingAmountsDatum& entry);

    void OnCreate() override;
    void OnDestroy() override;

private:
    platform::SubscriptionId clickSubscription = 0;
};

}  // namespace Korvane::UI
