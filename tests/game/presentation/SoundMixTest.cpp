// The game's own clips through the real mixer: SDL's disk driver writes what would be heard.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/state/GameController.h"
#include "game/presentation/SoundAndAudioManager.h"

using namespace game;
namespace fs = std::filesystem;

namespace {

constexpr engine::Ticks kFrame = engine::kTicksPerSecond / 60;

struct Heard {
    std::vector<int16_t> pcm; // 16-bit stereo
    int peak = 0;
    // Samples above -30 dBFS from `from` seconds on.
    size_t Loud(float from = 0) const {
        size_t n = 0;
        for (size_t i = static_cast<size_t>(from * 44100) * 2; i < pcm.size(); ++i)
            n += std::abs(pcm[i]) > 1036;
        return n;
    }
    // Seconds to the first loud sample (0 when none): how long the mixer ran before the first
    // play, which a slow build (a sanitizer's) stretches.
    float Onset() const {
        for (size_t i = 0; i < pcm.size(); ++i)
            if (std::abs(pcm[i]) > 1036) return static_cast<float>(i / 2) / 44100;
        return 0;
    }
};

class SoundMix : public ::testing::Test {
  protected:
    void SetUp() override {
        store.OpenInMemory();
        engine::PlayerPrefs::Install(&store);
        engine::Audio::Close();
        // What is heard is under test here, not how soon a clip is made: every clip exists
        // before the mixer's clock starts.
        for (const auto& clip : SoundAndAudioManager::SharedBank().clips()) clip->Make();
    }
    void TearDown() override {
        engine::Audio::Close();
        engine::PlayerPrefs::Install(nullptr);
    }

    // Boots the sound manager with the two switches, calls `play(sam, frame)` every frame of `ms`
    // of real mixing and reads back the output.
    template <class F>
    Heard Listen(int sound, int music, int ms, F&& play) {
        const fs::path file = fs::temp_directory_path() /
                              ("quiver-mix-" + std::to_string(getpid()) + "-" + std::to_string(++runs));
        const std::string oldDriver = std::getenv("SDL_AUDIODRIVER") ? std::getenv("SDL_AUDIODRIVER") : "";
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
        EXPECT_TRUE(engine::Audio::Open(false));
        EXPECT_EQ(engine::Audio::driver(), "disk");
        {
            engine::World world;
            engine::GameObject* obj = world.CreateObject("GameController");
            auto* gc = obj->AddComponent<GameController>();
            gc->audioSource = obj->AddComponent<engine::AudioSource>();
            auto* sam = obj->AddComponent<SoundAndAudioManager>();
            world.Frame(kFrame);
            gc->sound = sound;
            gc->music = music;
            sam->SetSound(sam->audioSourceBG);
            for (int waited = 0, frame = 0; waited < ms; waited += 16, ++frame) {
                play(*sam, frame);
                world.Frame(kFrame);
                std::this_thread::sleep_for(std::chrono::milliseconds(16));
            }
        }
        engine::Audio::Close();
        setenv("SDL_AUDIODRIVER", oldDriver.c_str(), 1);
        unsetenv("SDL_DISKAUDIOFILE");

        std::vector<int16_t> pcm(fs::exists(file) ? fs::file_size(file) / sizeof(int16_t) : 0);
        std::ifstream in(file, std::ios::binary);
        in.read(reinterpret_cast<char*>(pcm.data()),
                static_cast<std::streamsize>(pcm.size() * sizeof(int16_t)));
        fs::remove(file);
        Heard h;
        for (int16_t s : pcm) h.peak = std::max(h.peak, std::abs(static_cast<int>(s)));
        h.pcm = std::move(pcm);
        return h;
    }
    engine::Prefs store;
    int runs = 0;
};

// Fighters and buttons heard through the effects switch; the background through the sound switch.
TEST_F(SoundMix, EachSwitchLetsItsOwnSoundsThrough) {
    engine::AudioSource* fighter = nullptr;
    // A shot, and a button a few frames later.
    auto play = [&](SoundAndAudioManager& sam, int frame) {
        if (frame == 0) {
            fighter = sam.gameObject()->world()->CreateObject("fighter")->AddComponent<engine::AudioSource>();
            sam.SetAudio(fighter);
            sam.SetAudioHuman(fighter, sam.clips().fire);
        }
        if (frame == 4) sam.SetAudioOther(sam.clips().clickButton);
    };
    const SoundBank& bank = SoundAndAudioManager::SharedBank();
    const float effectsOver = std::max(bank.fire->length(), bank.clickButton->length() + 0.07f) + 0.05f;
    const int ms = static_cast<int>(effectsOver * 1000) + 250;
    struct Case {
        int sound, music;
        bool effects, background;
    } cases[] = {{1, 1, true, true}, {0, 1, true, false}, {1, 0, false, true}, {0, 0, false, false}};
    for (const Case& c : cases) {
        Heard h = Listen(c.sound, c.music, ms, play);
        ASSERT_GT(h.pcm.size(), 20000u) << "the mixer ran";
        EXPECT_LT(h.peak, 32767) << "no clipping";
        const float on = h.Onset();
        const size_t start = h.Loud(on) - h.Loud(on + 0.15f), tail = h.Loud(on + effectsOver);
        // The opening has the shot (or the tune); after the effects end only the tune is left.
        EXPECT_EQ(start > 2000, c.effects || c.background) << c.sound << c.music;
        EXPECT_EQ(tail > 2000, c.background) << c.sound << c.music;
        if (!c.effects && !c.background) {
            EXPECT_EQ(h.peak, 0) << "both switches off: silence";
        }
    }
}

TEST_F(SoundMix, EveryEffectClipIsAudibleThroughTheMixer) {
    for (std::string_view name : SoundBank::Names()) {
        if (SoundBank::IsMusic(name)) continue;
        Heard h = Listen(0, 1, 60, [&](SoundAndAudioManager& sam, int frame) {
            if (frame == 0) sam.SetAudioOther(sam.clips().Find(name));
        });
        EXPECT_GT(h.Loud(), 100u) << name;
        EXPECT_LT(h.peak, 32767) << name;
    }
}

} // namespace
