/*
 * Plays a generated tone through the audio system and checks channels, muting and the audio source
 * component. The fixture writes the clip into a temporary content folder, points the global
 * content root at it and opens the audio silently, then undoes all of that in reverse. The audio
 * system is reached through static calls, so its state outlives a test unless it is reset. The
 * last test runs without the fixture and needs the audio closed.
 */
#include "platform/render/AudioSystem.h"

#include "platform/engine/DataFolder.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Simulation.h"
#include "platform/render/AudioSource.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdint>
#include <fstream>

namespace {

using namespace platform;

/// A second of a quiet 440 Hz tone as 16-bit mono WAV.
void WriteTone(const std::filesystem::path& file) {
    constexpr uint32_t RATE = 22050, SAMPLES = RATE;
    std::ofstream out(file, std::ios::binary);
    // Copies the value's bytes in memory order, which gives the little-endian fields of a WAV file
    // on a little-endian host.
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size leaves out its own 8-byte header: 4 for WAVE, 24 for the format chunk and 8
    // for the data header make 36, plus 44100 bytes of samples.
    u32(36 + SAMPLES * 2);
    out.write("WAVEfmt ", 8);
    // A 16-byte format chunk: PCM, one channel, 22050 samples and 44100 bytes a second, 2 bytes a
    // frame, 16 bits a sample.
    u32(16), u16(1), u16(1), u32(RATE), u32(RATE * 2), u16(2), u16(16);
    out.write("data", 4);
    u32(SAMPLES * 2);
    // The sign flips every 25 samples, so a period is 50 samples and the square wave has 22050 /
    // 50 = 441 Hz.
    for (uint32_t i = 0; i < SAMPLES; ++i)
        u16(static_cast<uint16_t>(static_cast<int16_t>((i / 25 % 2) ? 800 : -800)));
}

/// A content folder of its own with data/audio/tone.wav, and the audio opened silently.
class AudioSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous = DataFolder::ContentRoot();
        // The process id keeps test processes that run at the same time out of each other's
        // folders.
        root =
            std::filesystem::temp_directory_path() / ("korvane-audio-" + std::to_string(getpid()));
        std::filesystem::create_directories(root / "audio");
        WriteTone(root / "audio" / "tone.wav");
        DataFolder::SetContentRoot(root);
        AudioSystem::Open(true);
    }
    // Runs after a failed assertion too, so a mute left on by one test cannot silence the next.
    void TearDown() override {
        AudioSystem::SetSoundMuted(false);
        AudioSystem::SetMusicMuted(false);
        AudioSystem::Close();
        DataFolder::SetContentRoot(previous);
        std::filesystem::remove_all(root);
    }
    std::filesystem::path previous, root;
};

TEST_F(AudioSystemTest, WithoutADeviceItOpensOnTheDummyDriverAndPlays) {
    ASSERT_TRUE(AudioSystem::IsOpen());
    EXPECT_EQ(AudioSystem::DriverName(), "dummy");
    const int channel = AudioSystem::PlaySound("tone.wav");
    EXPECT_GE(channel, 0);
    // The clip lasts a second, so it is still playing right after the start.
    EXPECT_TRUE(AudioSystem::ChannelPlaying(channel));
    AudioSystem::StopChannel(channel);
    EXPECT_FALSE(AudioSystem::ChannelPlaying(channel));
}

TEST_F(AudioSystemTest, AMissingClipAndMutedEffectsPlayNothing) {
    EXPECT_EQ(AudioSystem::PlaySound("missing.wav"), -1);
    EXPECT_EQ(AudioSystem::PlaySound("missing.wav"), -1) << "remembered, not retried";
    AudioSystem::SetSoundMuted(true);
    EXPECT_EQ(AudioSystem::PlaySound("tone.wav"), -1);
    AudioSystem::SetSoundMuted(false);
    EXPECT_GE(AudioSystem::PlaySound("tone.wav"), 0);
}

TEST_F(AudioSystemTest, ASourcePlaysOnEnableAndStopsWhenDisabled) {
    Simulation sim;
    sim.engine().MakeCurrent();
    GameObject* object = GameObject::Create("Speaker");
    // Inactive while the component is added, so the clip and the flag are set before it is first
    // enabled.
    object->SetActive(false);
    auto* source = object->AddComponent<AudioSource>();
    source->clip = "tone.wav";
    source->playOnAwake = true;
    object->SetActive(true);
    EXPECT_TRUE(source->isPlaying());
    object->SetActive(false);
    EXPECT_FALSE(source->isPlaying());
}

TEST(AudioSystemClosedTest, EveryCallIsHarmlessWhileClosed) {
    ASSERT_FALSE(AudioSystem::IsOpen());
    EXPECT_EQ(AudioSystem::PlaySound("tone.wav"), -1);
    EXPECT_FALSE(AudioSystem::PlayMusic("tone.wav", true));
    AudioSystem::StopMusic();
    AudioSystem::StopChannel(3);
    EXPECT_EQ(AudioSystem::DriverName(), "");
}

}  // namespace
