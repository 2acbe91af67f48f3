#pragma once
// Music and sound effects through SDL2_mixer. Opening never fails the program: without a
// sound device it falls back to SDL's dummy driver (silent, but everything else behaves),
// and without even that every call does nothing. Clips are files under data/audio/, loaded
// once by name. The player's settings mute music and effects separately.
#include <map>
#include <string>
#include <string_view>

namespace platform {

class AudioSystem {
public:
    /// `silent`: use the dummy driver from the start (headless runs, tests).
    static void Open(bool silent);
    static void Close();
    static bool IsOpen();
    /// The driver in use ("pulseaudio", "dummy"), empty when closed.
    static std::string DriverName();

    static void SetMusicMuted(bool muted);
    static void SetSoundMuted(bool muted);
    static bool MusicMuted();
    static bool SoundMuted();

    /// Starts a clip as the one music track (replacing any); `loop` repeats it.
    static bool PlayMusic(std::string_view clip, bool loop, float volume = 1);
    static void StopMusic();
    /// Plays an effect on a free channel; the channel (0 or more) or -1 when it did not play.
    static int PlaySound(std::string_view clip, float volume = 1, bool loop = false);
    static void StopChannel(int channel);
    static bool ChannelPlaying(int channel);
};

}  // namespace platform
