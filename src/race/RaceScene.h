#pragma once
// What the race controller and the vehicles ask of the race scene they are in (the car scene
// and the bike scene each offer it): putting the local vehicle back on the road. The scene's
// controller installs itself while it lives.
namespace Korvane {

class RaceScene {
public:
    virtual ~RaceScene() = default;

    /// Puts the local player's vehicle back on the road; a counted recentre uses an attempt.
    virtual void RespawnToCenterWithCounter(bool changeCounter) = 0;

    static RaceScene* Current() { return current; }
    static void Install(RaceScene* scene) { current = scene; }
    /// Only the installed one is removed, so a late duplicate cannot unhook the live one.
    static void Remove(RaceScene* scene) {
        if (current == scene) current = nullptr;
    }

private:
    static inline RaceScene* current = nullptr;
};

}  // namespace Korvane
