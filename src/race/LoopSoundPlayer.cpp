/*
 * Picks one clip each time it is enabled, starts it unless the music setting is off, and hangs its
 * object under a camera. After that the setting's change event drives it: SetMuted stops or
 * restarts the source when the wanted state differs from the stored flag. The subscription lasts
 * from enabling to disabling.
 */
#include "race/LoopSoundPlayer.h"

#include "core/GameConstants.h"
#include "core/Helper.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/prefabs/ComponentRegistry.h"
#include "platform/render/AudioSource.h"
#include "platform/render/Camera.h"

#include <random>

namespace Korvane {

void LoopSoundPlayer::OnEnable() {
    musicListener = GameConstants::OnMusicChanged.Subscribe([this] { OnMusicChanged(); });
    currentClip.clear();
    if (!loopClip.empty()) {
        // Both bounds are inclusive, so three clips give 0 to 2. Without the empty check, size
        // minus one would wrap round to a huge index.
        std::uniform_int_distribution<size_t> pick(0, loopClip.size() - 1);
        currentClip = loopClip[pick(Helper::rng)];
    }
    // Written directly, because SetMuted returns early on an unchanged value and would then never
    // start the music.
    muted = !GameConstants::Music;
    if (audioSource) {
        audioSource->clip = currentClip;
        audioSource->loop = true;
        if (!muted) audioSource->Play();
    }
    MoveUnderFirstCamera();
}

void LoopSoundPlayer::OnDisable() {
    GameConstants::OnMusicChanged.Unsubscribe(musicListener);
    musicListener = 0;
}

void LoopSoundPlayer::OnMusicChanged() {
    SetMuted(!GameConstants::Music);
}

// The platform's source has no mute of its own: a muted loop is stopped, and unmuting starts
// the same clip again.
void LoopSoundPlayer::SetMuted(bool mute) {
    if (mute == muted) return;
    muted = mute;
    if (!audioSource) return;
    if (muted)
        audioSource->Stop();
    else
        audioSource->Play();
}

void LoopSoundPlayer::MoveUnderFirstCamera() {
    const std::vector<platform::Camera*> cameras = platform::Camera::AllEnabled();
    if (cameras.empty()) return;
    platform::Transform& camera = cameras.front()->transform();
    // The object may carry the camera itself and cannot become its own child; one already under
    // the camera needs no move.
    if (&camera == &transform() || transform().parent() == &camera) return;
    transform().SetParent(&camera, false);
}

}  // namespace Korvane

KV_REGISTER_COMPONENT_AS(Korvane::LoopSoundPlayer, LoopSoundPlayer,
                         f.Field("loopClip", &Korvane::LoopSoundPlayer::loopClip),
                         f.Field("audioSource", &Korvane::LoopSoundPlayer::audioSource));
