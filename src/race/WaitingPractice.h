#pragma once
// Practice while waiting: alone in the room of a money race, the matchmaking screen offers a
// drive of the chosen vehicle on an endless road of the chosen theme, under a slim bar that
// keeps the countdown and cancel in sight. The drive lives in the start scene beside the
// screen, so the room, the countdown and the hand-over run on beneath it untouched: it ends the
// frame the opponent arrives, the room is left or the screen goes, and cancelling from it is
// the screen's own cancel.
#include "platform/engine/Component.h"
#include "platform/prefabs/PrefabRef.h"
#include "platform/render/RenderSettings.h"
#include "screens/common/ButtonBindings.h"

namespace platform {
class Button;
class GameObject;
class Text;
}  // namespace platform

namespace Korvane {

namespace UI {
class MatchMakingScreen;
}
class PracticeManager;

class WaitingPractice : public platform::Component {
public:
    platform::PrefabRef carDrive;   ///< the drive of a car: camera, controls, road, car
    platform::PrefabRef bikeDrive;  ///< the same for a bike
    platform::Button* practiceButton = nullptr;  ///< "Practice while you wait"
    platform::GameObject* content = nullptr;     ///< the screen's panel, hidden while driving
    platform::GameObject* overlay = nullptr;     ///< the bar and the driving buttons
    platform::Text* countdownText = nullptr;     ///< the bar's copy of the countdown
    platform::Button* cancelButton = nullptr;
    platform::Button* backButton = nullptr;  ///< ends the drive, back to the waiting screen
    platform::Button* recentreButton = nullptr;

    /// The screen is up, the race is for money and the player is alone in its room, before
    /// the hand-over.
    bool IsOffered() const;
    bool IsDriving() const { return drive != nullptr; }
    /// The drive's practice controller (null when not driving).
    PracticeManager* Drive() const;
    void StartPractice();
    /// Removes the drive and its road, and shows the waiting screen again.
    void EndPractice();
    /// The screen's cancel, the drive ended first.
    void OnCancelButtonClicked();

    void OnCreate() override;
    void OnDestroy() override;
    void OnUpdate() override;

private:
    void FollowScreen();

    UI::MatchMakingScreen* matchMaking = nullptr;
    platform::GameObject* drive = nullptr;
    platform::RenderSettings savedLook;  ///< the start scene's sky and fog, back after the drive
    UI::ButtonBindings buttons;
};

}  // namespace Korvane
