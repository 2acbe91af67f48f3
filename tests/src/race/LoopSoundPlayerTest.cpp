/*
 * Runs the race music player against real audio clips on disk and checks which clip it picks, that
 * it loops, where it hangs in the scene and how it follows the music switch. The fixture prepares
 * the content folder, the audio system and a camera before a test calls Start(), which builds the
 * music object and fills in its clips and source. The tests then steer the player through the
 * static GameConstants::Music flag and the random seed, and compare its own answers with the state
 * of the audio source.
 */
#include "race/LoopSoundPlayer.h"

#include "core/GameConstants.h"
#include "core/Helper.h"
#include "platform/engine/DataFolder.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Simulation.h"
#include "platform/render/AudioSource.h"
#include "platform/render/AudioSystem.h"
#include "platform/render/Camera.h"
#include "tests/src/core/FreshStores.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdint>
#include <fstream>
#include <set>

namespace Korvane::Tests {
namespace {

/// Half a second of a quiet square wave as 16-bit mono WAV.
void WriteTone(const std::filesystem::path& file) {
    // Half of 22050 samples per second gives 11025 samples, so the data takes 22050 bytes.
    constexpr uint32_t RATE = 22050, SAMPLES = RATE / 2;
    std::ofstream out(file, std::ios::binary);
    // Both helpers write the value's bytes in host order, which matches the little-endian fields
    // of a WAV file on a little-endian machine.
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size counts what follows its own field: 36 bytes of headers plus 22050 bytes of
    // samples make 22086.
    u32(36 + SAMPLES * 2);
    out.write("WAVEfmt ", 8);
    // The comma operator runs left to right, so the fields land in file order: a 16-byte format
    // block, PCM, one channel, 22050 samples and 44100 bytes per second, 2 bytes per sample, 16
    // bits.
    u32(16), u16(1), u16(1), u32(RATE), u32(RATE * 2), u16(2), u16(16);
    out.write("data", 4);
    u32(SAMPLES * 2);
    // The sign flips every 25 samples, so one wave takes 50 samples and the tone is 22050 / 50 =
    // 441 Hz.
    for (uint32_t i = 0; i < SAMPLES; ++i)
        u16(static_cast<uint16_t>(static_cast<int16_t>((i / 25 % 2) ? 600 : -600)));
}

/// Two clips in a content folder of its own, the audio opened on the silent driver, a camera.
class LoopSoundPlayerTest : public FreshStores {
protected:
    void SetUp() override {
        FreshStores::SetUp();
        // The content root is global to the process, so the old one is kept for TearDown() to put
        // back.
        previous = platform::DataFolder::ContentRoot();
        // The process id keeps test processes that run side by side out of each other's folder.
        root = std::filesystem::temp_directory_path() /
               ("korvane-race-music-" + std::to_string(getpid()));
        std::filesystem::create_directories(root / "audio");
        WriteTone(root / "audio" / "drive.wav");
        WriteTone(root / "audio" / "chase.wav");
        platform::DataFolder::SetContentRoot(root);
        platform::AudioSystem::Open(true);
        camera = platform::GameObject::Create("RaceCamera");
        camera->AddComponent<platform::Camera>();
    }
    void TearDown() override {
        // The music hangs under the camera once it has started, so it goes first. Both objects are
        // gone and a step has run before the audio closes and the clips are deleted.
        if (music) platform::GameObject::Destroy(music);
        platform::GameObject::Destroy(camera);
        sim.Step();
        platform::AudioSystem::Close();
        platform::DataFolder::SetContentRoot(previous);
        std::filesystem::remove_all(root);
        FreshStores::TearDown();
    }

    /// The race music as the scene holds it, enabled.
    LoopSoundPlayer& Start() {
        music = platform::GameObject::Create("RaceMusic");
        source = music->AddComponent<platform::AudioSource>();
        source->music = true;
        auto* player = music->AddComponent<LoopSoundPlayer>();
        player->loopClip = {"drive.wav", "chase.wav"};
        player->audioSource = source;
        // The clips and the source are assigned after AddComponent, so the object is switched off
        // and on to give the player an enable that finds them filled in.
        music->SetActive(false);
        music->SetActive(true);
        sim.Step();
        return *player;
    }

    platform::Simulation sim;
    std::filesystem::path previous, root;
    platform::GameObject* camera = nullptr;
    // Null while there is no music object; whoever destroys it early must reset it, or TearDown()
    // would destroy it a second time.
    platform::GameObject* music = nullptr;
    platform::AudioSource* source = nullptr;
};

TEST_F(LoopSoundPlayerTest, OneOfTheClipsLoopsUnderTheFirstCamera) {
    // Collects the picks of 16 seeds, so the test asks that both clips turn up without fixing
    // which seed gives which.
    std::set<std::string> picked;
    for (uint32_t seed = 1; seed <= 16; ++seed) {
        // The seed has to be set before Start(), because the clip is picked while the player
        // starts.
        Helper::Reseed(seed);
        LoopSoundPlayer& player = Start();
        picked.insert(player.CurrentClip());
        EXPECT_EQ(source->clip, player.CurrentClip());
        EXPECT_TRUE(source->loop);
        EXPECT_TRUE(source->isPlaying());
        EXPECT_EQ(music->transform().parent(), &camera->transform());
        platform::GameObject::Destroy(music);
        music = nullptr;
        sim.Step();
    }
    EXPECT_EQ(picked, (std::set<std::string>{"drive.wav", "chase.wav"}));
    // Looping: still playing well past the clip's half second.
    LoopSoundPlayer& player = Start();
    // 1.5 seconds is three times the length of the clip, so a source that did not loop would have
    // stopped by now.
    sim.Simulate(1.5);
    EXPECT_FALSE(player.IsMuted());
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(LoopSoundPlayerTest, SwitchingTheMusicOffMutesTheRaceMusicAtOnceAndOnAgainBringsItBack) {
    LoopSoundPlayer& player = Start();
    ASSERT_TRUE(source->isPlaying());
    // No step runs between the assignment and the checks, so writing the flag must itself reach
    // the player.
    GameConstants::Music = false;
    EXPECT_TRUE(player.IsMuted());
    EXPECT_FALSE(source->isPlaying());
    GameConstants::Music = true;
    EXPECT_FALSE(player.IsMuted());
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(LoopSoundPlayerTest, WithTheMusicOffARaceStartsSilentAndADisabledPlayerStopsListening) {
    GameConstants::Music = false;
    LoopSoundPlayer& player = Start();
    EXPECT_TRUE(player.IsMuted());
    EXPECT_FALSE(source->isPlaying());
    // Once disabled, the player must keep the state it had: the switch goes on below, yet it stays
    // muted and silent.
    player.SetEnabled(false);
    GameConstants::Music = true;
    EXPECT_TRUE(player.IsMuted());
    EXPECT_FALSE(source->isPlaying());
}

}  // namespace
}  // namespace Korvane::Tests
