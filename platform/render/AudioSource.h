#pragma once
// A sound an object plays: a clip of data/audio/, as music (one track for the program) or an
// effect, once or looping, started when it is enabled if asked. Silent (but consistent) when
// the audio is off or muted.
#include "platform/engine/Component.h"

#include <string>

namespace platform {

class AudioSource : public Component {
public:
    std::string clip;  ///< a file under data/audio/ ("click.wav")
    bool music = false;
    bool loop = false;
    bool playOnAwake = false;
    float volume = 1;  ///< 0..1

    void Play();
    void Stop();
    /// Until it ends (an effect) or is stopped.
    bool isPlaying() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    int channel = -1;
    bool playingMusic = false;
};

}  // namespace platform
