/*
 * Keeps one process-wide state: whether the device is open, the two mute flags and the clips
 * loaded so far. Open must succeed before anything plays; until then the play calls report failure
 * and the stop calls do nothing. Playing a clip looks it up by name, loads it on first use and
 * passes it to the mixer. Close frees the clips and the device but keeps the mute flags.
 */
#include "platform/render/AudioSystem.h"

#include "platform/engine/DataFolder.h"
#include "platform/engine/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>

namespace platform {
namespace {

struct State {
    bool open = false;
    bool musicMuted = false;
    bool soundMuted = false;
    std::map<std::string, Mix_Chunk*, std::less<>> sounds;  ///< null: failed, not retried
    std::map<std::string, Mix_Music*, std::less<>> music;
    float musicVolume = 1;
};

State& Audio() {
    static State state;
    return state;
}

// Clamps to 0..1, then scales to the mixer's 0..128: 0.5 gives 64, and 1.7 gives 128.
int MixVolume(float volume) {
    return static_cast<int>(std::lround(std::fmin(std::fmax(volume, 0.0f), 1.0f) * MIX_MAX_VOLUME));
}

std::string ClipPath(std::string_view clip) {
    return (DataFolder::ContentRoot() / "audio" / std::string(clip)).string();
}

bool OpenDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0) return true;
    // Undoes the successful init above, so a second attempt starts the subsystem afresh and picks
    // up a changed driver hint.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
}

}  // namespace

void AudioSystem::Open(bool silent) {
    State& audio = Audio();
    if (audio.open) return;
    // SDL reads the hint when the audio subsystem starts, so it has to be set before OpenDevice.
    if (silent) SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    audio.open = OpenDevice();
    if (!audio.open && !silent) {
        Log::Info("audio: no sound device ({}); continuing silently", SDL_GetError());
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        audio.open = OpenDevice();
    }
    if (!audio.open) {
        Log::Info("audio: off ({})", Mix_GetError());
        return;
    }
    // At most 16 effects sound at once; with all channels busy, PlaySound returns -1.
    Mix_AllocateChannels(16);
    Log::Info("audio: {}", DriverName());
}

void AudioSystem::Close() {
    State& audio = Audio();
    if (!audio.open) return;
    // Playback stops before the clips are freed, and the clips are freed while the mixer is still
    // open, since it must not be closed under them.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [name, chunk] : audio.sounds)
        if (chunk) Mix_FreeChunk(chunk);
    for (auto& [name, track] : audio.music)
        if (track) Mix_FreeMusic(track);
    audio.sounds.clear();
    audio.music.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    audio.open = false;
}

bool AudioSystem::IsOpen() {
    return Audio().open;
}

std::string AudioSystem::DriverName() {
    const char* name = Audio().open ? SDL_GetCurrentAudioDriver() : nullptr;
    return name ? name : "";
}

void AudioSystem::SetMusicMuted(bool muted) {
    State& audio = Audio();
    audio.musicMuted = muted;
    // Muted music keeps running at volume 0, so unmuting brings it back mid-track at the volume
    // last asked for.
    if (audio.open) Mix_VolumeMusic(muted ? 0 : MixVolume(audio.musicVolume));
}

void AudioSystem::SetSoundMuted(bool muted) {
    Audio().soundMuted = muted;
    // Effects are cut off rather than silenced, so unmuting does not bring them back, loops
    // included.
    if (muted && Audio().open) Mix_HaltChannel(-1);
}

bool AudioSystem::MusicMuted() {
    return Audio().musicMuted;
}

bool AudioSystem::SoundMuted() {
    return Audio().soundMuted;
}

bool AudioSystem::PlayMusic(std::string_view clip, bool loop, float volume) {
    State& audio = Audio();
    if (!audio.open) return false;
    auto found = audio.music.find(clip);
    if (found == audio.music.end()) {
        Mix_Music* track = Mix_LoadMUS(ClipPath(clip).c_str());
        if (!track) Log::Error("music {}: {}", clip, Mix_GetError());
        // A failed load is stored as null too, so the error is logged once and later calls return
        // false without touching the disk.
        found = audio.music.emplace(std::string(clip), track).first;
    }
    if (!found->second) return false;
    audio.musicVolume = volume;
    Mix_VolumeMusic(audio.musicMuted ? 0 : MixVolume(volume));
    // The mixer counts plays for music, so 1 means once; for effects it counts extra repeats, so
    // PlaySound passes 0 for once. In both, -1 repeats without end.
    return Mix_PlayMusic(found->second, loop ? -1 : 1) == 0;
}

void AudioSystem::StopMusic() {
    if (Audio().open) Mix_HaltMusic();
}

int AudioSystem::PlaySound(std::string_view clip, float volume, bool loop) {
    State& audio = Audio();
    if (!audio.open || audio.soundMuted) return -1;
    auto found = audio.sounds.find(clip);
    if (found == audio.sounds.end()) {
        Mix_Chunk* chunk = Mix_LoadWAV(ClipPath(clip).c_str());
        if (!chunk) Log::Error("sound {}: {}", clip, Mix_GetError());
        found = audio.sounds.emplace(std::string(clip), chunk).first;
    }
    if (!found->second) return -1;
    const int channel = Mix_PlayChannel(-1, found->second, loop ? -1 : 0);
    // The mixer picks the channel, so its volume can only be set afterwards. It is set on every
    // play because a channel keeps the volume of its previous effect.
    if (channel >= 0) Mix_Volume(channel, MixVolume(volume));
    return channel;
}

void AudioSystem::StopChannel(int channel) {
    if (Audio().open && channel >= 0) Mix_HaltChannel(channel);
}

bool AudioSystem::ChannelPlaying(int channel) {
    return Audio().open && channel >= 0 && Mix_Playing(channel) != 0;
}

}  // namespace platform
