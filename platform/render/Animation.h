#pragma once
// Plays one clip at a time on its object's transform, in scaled time: Play() starts the current
// clip from its beginning; a clip that does not loop stops on its last key.
#include "platform/engine/Component.h"
#include "platform/render/AnimationClip.h"

#include <memory>

namespace platform {

class Animation : public Component {
public:
    /// The clip Play() plays; shared, so two objects may play one clip.
    std::shared_ptr<const AnimationClip> clip;

    /// Starts the current clip from its beginning; false without a clip.
    bool Play();
    void Stop() { playing = false; }
    bool isPlaying() const { return playing; }
    /// Seconds into the clip being played.
    float time() const { return elapsed; }

    void OnUpdate() override;

private:
    void Apply(float at);

    bool playing = false;
    float elapsed = 0;
};

}  // namespace platform
