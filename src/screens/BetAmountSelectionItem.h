#pragma once
// One entry amount in the entry-amount popup: the fee (or its title when free), the prize, the
// players waiting and the races running. While players wait, its button says how many and
// pulses green; the pulse does not restart while the count stays the same.
#include "api/records/BetAmountSelectionData.h"
#include "platform/engine/Color.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Task.h"

#include <functional>
#include <optional>

namespace platform {
class Button;
class Image;
class Text;
}  // namespace platform

namespace Korvane::UI {

class BetAmountSelectionItem : public platform::Component {
public:
    static constexpr const char* WAITING_CAPTION = "Player waiting: {0}";
    static constexpr float PULSE_SECONDS = 0.5f;

    platform::Text* entryFeeText = nullptr;
    platform::Text* winAmountText = nullptr;
    platform::Text* waitingUsersText = nullptr;
    platform::Text* runningGamesText = nullptr;
    platform::Text* buttonCaption = nullptr;
    platform::Image* buttonImage = nullptr;  ///< the image whose colour pulses
    platform::Button* joinButton = nullptr;
    platform::Color pulseColor{0.2f, 0.8f, 0.3f, 1};

    BetAmountSelectionData data;
    int lastWaitingUser = -1;
    std::function<void(const BetAmountSelectionData&)> onJoin;

    void Fill(const BetAmountSelectionData& entry);
    bool Pulsing() const { return pulse.has_value(); }

    void OnCreate() override;
    void OnDestroy() override;

private:
    void ShowWaiting(int waitingUser);

    platform::SubscriptionId clickSubscription = 0;
    platform::Color restColor = platform::Color::White();
    std::optional<platform::TaskHandle> pulse;
};

}  // namespace Korvane::UI
