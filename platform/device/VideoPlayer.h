#pragma once
// Plays a clip on simulated time and raises loopPointReached when it has run its length.
// There is no decoder: a clip only takes its time, so a splash behaves the same in a window,
// headless and in tests. Playing again restarts the clip; Stop() ends it without the event.
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Task.h"

#include <string>

namespace platform {

class VideoPlayer : public Component {
public:
    std::string url;      ///< what is playing; kept for logs
    float length = 3.0f;  ///< seconds of scaled time
    bool playOnAwake = false;
    Event<VideoPlayer&> loopPointReached;

    void Play();
    /// Plays `url` for the clip's length.
    void Play(std::string url);
    void Stop();
    bool isPlaying() const { return playing; }

    void OnStart() override;
    void OnDisable() override;

private:
    Task<void> Run();

    TaskHandle running;
    bool playing = false;
};

}  // namespace platform
