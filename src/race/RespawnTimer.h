#pragma once
// The recentre button's attempts and cool-down: each click uses an attempt (one image per
// attempt left) and makes the button wait timerAmount seconds, counting down on its caption.
// Three attempts when the race's entry amount is above RaceRecenterCountBreakdown, else two.
// The recentring itself belongs to the race scene, which listens to the same button.
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"

#include <string>
#include <vector>

namespace platform {
class Button;
class Image;
class Text;
}  // namespace platform

namespace Korvane {

class RespawnTimer : public platform::Component {
public:
    platform::Text* SpawnTimerText = nullptr;
    std::vector<platform::Image*> imagesAttemps;  ///< one per remaining attempt
    /// The recentre button; the button on this object when not set.
    platform::Button* button = nullptr;
    float timerAmount = 3;  ///< s of cool-down after each use
    float tAmount = 3;      ///< s left in the running cool-down
    int maxAttempt = 3;     ///< attempts left
    std::string buttonText;
    float race_Amount = 10;  ///< the race's entry amount ("ra")

    static constexpr const char* CAPTION = "Recenter";

    void SetButton();
    void OnButtonClicked();

    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override;

private:
    platform::Task<void> CoolDown();
    void SetCaption(const std::string& text);
    void HideButton();

    platform::SubscriptionId clickListener = 0;
    platform::TaskHandle coolDown;
};

}  // namespace Korvane
