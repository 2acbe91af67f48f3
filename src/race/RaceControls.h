#pragma once
// What the in-race and result screens ask of the scene's race controller: leaving the race
// and the rematch buttons. The controller of the race scene installs itself while it lives, so
// the screens need no knowledge of how the race is run (and a practice scene may offer its own).
namespace Korvane {

class RaceControls {
public:
    virtual ~RaceControls() = default;

    virtual void OnConfirmedExitRaceButton() = 0;
    virtual void OnPlayAgainButtonClicked(bool sendFromWinner) = 0;
    virtual void OnAcceptPlayAgainRequestButtonClicked() = 0;
    virtual void OnDenyPlayAgainRequestButtonClicked() = 0;

    /// The controller installed last and still installed, or null.
    static RaceControls* Current() { return current; }
    static void Install(RaceControls* controls) { current = controls; }
    /// Only the installed one is removed, so a late duplicate cannot unhook the live one.
    static void Remove(RaceControls* controls) {
        if (current == controls) current = nullptr;
    }

private:
    static inline RaceControls* current = nullptr;
};

}  // namespace Korvane
