#pragma once
// One open room in the quick-race list: its track (with the forest or the city picture), the
// vehicle class, the race mode and the entry amount, as the server sent them.
#include "api/records/MatchmakingData.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"

#include <functional>
#include <string>

namespace platform {
class Button;
class Image;
class Text;
}  // namespace platform

namespace Korvane::UI {

class QuickRaceItem : public platform::Component {
public:
    platform::Text* trackText = nullptr;
    platform::Image* trackImage = nullptr;
    std::string forestSprite;
    std::string citySprite;
    platform::Text* vehicleText = nullptr;
    platform::Text* modeText = nullptr;
    platform::Text* amountText = nullptr;
    platform::Button* joinButton = nullptr;

    MatchmakingData data;
    std::function<void(const MatchmakingData&)> onJoin;

    void Fill(const MatchmakingData& record);

    void OnCreate() override;
    void OnDestroy() override;

private:
    platform::SubscriptionId clickSubscription = 0;
};

}  // namespace Korvane::UI
