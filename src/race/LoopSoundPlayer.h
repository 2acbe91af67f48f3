#pragma once
// The music of a race: one of its clips, picked at random, looping for as long as the player
// is in the race, silent while the music setting is off. It rides on the scene's first camera,
// so the sound is heard where the player looks from.
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"

#include <string>
#include <vector>

namespace platform {
class AudioSource;
}

namespace Korvane {

class LoopSoundPlayer : public platform::Component {
public:
    std::vector<std::string> loopClip;  ///< clips under data/audio/
    platform::AudioSource* audioSource = nullptr;

    /// The clip picked when it was last enabled (empty without clips).
    const std::string& CurrentClip() const { return currentClip; }
    bool IsMuted() const { return muted; }

    void OnEnable() override;
    void OnDisable() override;

private:
    void OnMusicChanged();
    void SetMuted(bool mute);
    void MoveUnderFirstCamera();

    std::string currentClip;
    bool muted = false;
    platform::SubscriptionId musicListener = 0;
};

}  // namespace Korvane
