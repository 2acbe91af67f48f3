#pragma once
// What the countdowns ask the race controller before the pre-race countdown may start. The race
// controller implements it and installs itself while it is the scene's controller.
namespace Korvane {

class RaceReadiness {
public:
    virtual ~RaceReadiness() = default;
    /// Both players are registered with the race controller.
    virtual bool IsJoinAllPlayers() const = 0;
    /// Exactly one player of the room is master client (what WaitForMasterClient waits for).
    virtual bool IsMasterClientSettled() const = 0;

    /// The installed controller; null when none.
    static RaceReadiness* Current() { return current; }
    static void Install(RaceReadiness* readiness) { current = readiness; }
    /// Uninstalls `readiness` only if it is the installed one.
    static void Remove(RaceReadiness* readiness) {
        if (current == readiness) current = nullptr;
    }

private:
    static inline RaceReadiness* current = nullptr;
};

}  // namespace Korvane
