/*
 * Plays one clip through AudioSystem, either on the single music track or on an effect channel
 * whose number is kept so that Stop and isPlaying can find it again. Enabling may start the clip
 * and disabling stops it.
 */
#include "platform/render/AudioSource.h"

#include "platform/prefabs/ComponentRegistry.h"
#include "platform/render/AudioSystem.h"

#include <SDL_mixer.h>

namespace platform {

void AudioSource::Play() {
    if (clip.empty()) return;
    if (music) {
        playingMusic = AudioSystem::PlayMusic(clip, loop, volume);
        return;
    }
    // Playing again restarts the effect instead of layering it; a loop left running here would
    // lose its channel number and could not be stopped.
    AudioSystem::StopChannel(channel);
    channel = AudioSystem::PlaySound(clip, volume, loop);
}

void AudioSource::Stop() {
    // The track is shared, so a source that has not started music leaves it alone.
    if (music && playingMusic) AudioSystem::StopMusic();
    playingMusic = false;
    AudioSystem::StopChannel(channel);
    channel = -1;
}

bool AudioSource::isPlaying() const {
    if (music) return playingMusic && AudioSystem::IsOpen() && Mix_PlayingMusic() != 0;
    return AudioSystem::ChannelPlaying(channel);
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

}  // namespace platform

KV_REGISTER_COMPONENT_AS(platform::AudioSource, AudioSource,
                         f.Field("clip", &platform::AudioSource::clip),
                         f.Field("music", &platform::AudioSource::music),
                         f.Field("loop", &platform::AudioSource::loop),
                         f.Field("playOnAwake", &platform::AudioSource::playOnAwake),
                         f.Field("volume", &platform::AudioSource::volume));
