#pragma once
// The vehicle screen after the class choice: the player, the balances and the players online,
// a preview of the class's models with next and previous, and the way on by race kind (the
// entry amounts, the private-race code, the race setup). A latency probe against the game
// server runs while the screen is shown; a join or create above the allowed latency is refused.
#include "platform/engine/Task.h"
#include "screens/common/ButtonBindings.h"
#include "screens/common/ShowroomView.h"
#include "ui/PopupList.h"
#include "ui/Screen.h"

#include <deque>
#include <string>
#include <vector>

namespace Korvane {
class VisualizationController;
}

namespace platform {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace platform

namespace Korvane::UI {

class VehicleModeScreen : public UISystem::Screen, public UISystem::PopupList {
public:
    static constexpr const char* LOW_INTERNET = "Low Internet connection";
    static constexpr size_t PING_SAMPLES = 5;
    static constexpr double PROBE_TIMEOUT = 10;  ///< seconds
    /// Build setting naming the address the probe fetches; default the game server's own.
    static constexpr const char* PROBE_SETTING = "latencyProbeAddress";

    std::vector<std::string> avatarSprites;  ///< index = GameConstants::CurrentAvatar
    platform::Image* ProfilePicture = nullptr;
    platform::Text* PlayerName = nullptr;
    platform::Text* winningBalanceText = nullptr;
    platform::Text* walletBalanceText = nullptr;
    platform::Text* onlineCountText = nullptr;
    platform::Text* captionText = nullptr;
    platform::Text* latencyText = nullptr;
    platform::Button* joinButton = nullptr;
    platform::Button* createButton = nullptr;
    platform::Button* nextButton = nullptr;
    platform::Button* prevButton = nullptr;
    platform::Button* backButton = nullptr;
    std::vector<VisualizationController*> visualizationControllers;  ///< cars, then bikes
    platform::GameObject* showroomStage = nullptr;
    std::deque<double> maxPing;  ///< seconds, the last PING_SAMPLES probes, oldest first

    /// Mean of maxPing, seconds; 0 before the first probe.
    double Latency() const;
    void AddPing(double seconds);
    /// The probe's address: the build setting, else the game server's health page.
    static std::string ProbeAddress();

    void OnJoinButton();
    void OnCreateButton();
    void OnNextButton();
    void OnPrevButton();

    void OnCreate() override;
    void OnDestroy() override { buttons.Clear(); }
    void OnUpdate() override;
    using UISystem::Screen::Show;
    void Show() override;
    void Hide() override;
    void Enable() override;
    void Disable() override;
    void Back() override;

private:
    bool LatencyTooHigh() const;
    void ShowLatency();
    void ShowOnlineCount();
    void UpdateStepButtons();
    void OpenPopup(UISystem::PopupName name);
    platform::Task<void> LatencyProbe();

    ButtonBindings buttons;
    ShowroomView showroom;
    platform::TaskHandle probeTask;
};

}  // namespace Korvane::UI
