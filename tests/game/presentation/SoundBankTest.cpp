#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/Synth.h"
#include "game/presentation/SoundBank.h"

using namespace game;
namespace synth = engine::synth;

namespace {

// The sound manager's table, every clip the game plays.
const std::vector<std::string> kTable = {"bg1",
                                         "bg2",
                                         "bgNoel",
                                         "headshot",
                                         "dead",
                                         "trungnguoi",
                                         "trungGo",
                                         "attackShield",
                                         "arrowExplosion",
                                         "fire",
                                         "keoCung",
                                         "fireGrowSmall",
                                         "ice",
                                         "useShield",
                                         "spin",
                                         "scroll",
                                         "clickButton",
                                         "openBox",
                                         "upgrade",
                                         "endGameWin",
                                         "endGameLose",
                                         "endGameDraw",
                                         "blackListComplete",
                                         "getNewWeapon",
                                         "coinAdd",
                                         "heal",
                                         "blackList",
                                         "clickButtonInfoScroll",
                                         "dongDau",
                                         "fireGrowBig"};
const std::vector<std::string> kTunes = {"bg1", "bg2", "bgNoel"};

bool IsTune(const std::string& n) { return std::find(kTunes.begin(), kTunes.end(), n) != kTunes.end(); }

// One channel of a clip as floats.
std::vector<float> Channel(const engine::AudioClip& c, int ch = 0) {
    std::vector<float> out(c.frames());
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = c.pcm()[i * static_cast<size_t>(c.channels()) + static_cast<size_t>(ch)] / 32768.f;
    return out;
}

float Db(float x) { return 20 * std::log10(std::max(x, 1e-9f)); }

class SoundBankTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { bank_ = new SoundBank(); }
    static void TearDownTestSuite() {
        delete bank_;
        bank_ = nullptr;
    }
    static const SoundBank& bank() { return *bank_; }
    static const engine::AudioClip& Clip(const std::string& name) {
        const engine::AudioClip* c = bank_->Find(name);
        EXPECT_NE(c, nullptr) << name;
        return *c;
    }
    static inline SoundBank* bank_ = nullptr;
};

TEST_F(SoundBankTest, EveryClipOfTheTableIsThereUnderItsName) {
    std::vector<std::string> names(SoundBank::Names().begin(), SoundBank::Names().end());
    std::vector<std::string> want = kTable;
    std::sort(names.begin(), names.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(names, want);
    ASSERT_EQ(bank().clips().size(), kTable.size());
    for (const std::string& n : kTable) {
        const engine::AudioClip* c = bank().Find(n);
        ASSERT_NE(c, nullptr) << n;
        EXPECT_EQ(c->name(), n);
        EXPECT_EQ(SoundBank::IsMusic(n), IsTune(n)) << n;
    }
    EXPECT_EQ(bank().Find("nope"), nullptr);
    // The named members are the same clips the table lookup gives.
    const std::pair<const char*, SoundBank::Clip> members[] = {
        {"bg1", bank().bg1},         {"bgNoel", bank().bgNoel},
        {"fire", bank().fire},       {"keoCung", bank().keoCung},
        {"trungGo", bank().trungGo}, {"trungnguoi", bank().trungnguoi},
        {"coinAdd", bank().coinAdd}, {"fireGrowBig", bank().fireGrowBig},
        {"dongDau", bank().dongDau}, {"endGameDraw", bank().endGameDraw}};
    for (auto [n, c] : members) EXPECT_EQ(bank().Find(n), c) << n;
}

TEST_F(SoundBankTest, ClipsAreAudibleUnclippedAndSensiblyLong) {
    for (const std::string& n : kTable) {
        const engine::AudioClip& c = Clip(n);
        ASSERT_FALSE(c.empty()) << n;
        if (IsTune(n)) {
            EXPECT_EQ(c.channels(), 2) << n;
            EXPECT_GE(c.length(), 8.f) << n;
            EXPECT_LE(c.length(), 20.f) << n;
        } else {
            EXPECT_EQ(c.channels(), 1) << n;
            EXPECT_GE(c.length(), 0.03f) << n;
            EXPECT_LE(c.length(), 3.f) << n;
        }
        int peak = 0, atRail = 0;
        for (int16_t s : c.pcm()) {
            peak = std::max(peak, std::abs(static_cast<int>(s)));
            atRail += std::abs(static_cast<int>(s)) >= 32767;
        }
        EXPECT_EQ(atRail, 0) << n;
        EXPECT_NEAR(Db(peak / 32768.f), IsTune(n) ? SoundBank::kTunePeakDb : SoundBank::kEffectPeakDb, 0.5f)
            << n;                                          // normalised
        EXPECT_GT(Db(synth::Rms(Channel(c))), -35.f) << n; // not a whisper around one spike
    }
}

TEST_F(SoundBankTest, ClipsRepeatedQuicklyAreShortEnough) {
    // The store highlight hops every 0.1 s; coins count up every 0.025 s; buttons are tapped fast.
    EXPECT_LT(Clip("spin").length(), 0.1f);
    EXPECT_LT(Clip("coinAdd").length(), 0.3f);
    EXPECT_LT(Clip("clickButton").length(), 0.15f);
    EXPECT_LT(Clip("clickButtonInfoScroll").length(), 0.15f);
    EXPECT_LT(Clip("keoCung").length(), 1.f); // once per draw, before the shot
}

TEST_F(SoundBankTest, EffectsStartAndEndWithoutClicks) {
    for (const std::string& n : kTable) {
        if (IsTune(n)) continue;
        const std::vector<float> x = Channel(Clip(n));
        EXPECT_LT(std::fabs(x.front()), 0.01f) << n;
        EXPECT_LT(std::fabs(x.back()), 0.01f) << n;
        // The first millisecond ramps up from silence.
        EXPECT_LT(synth::Peak(std::span(x).first(synth::Frames(0.0003f))), 0.25f) << n;
    }
}

TEST_F(SoundBankTest, TunesLoopWithoutASeam) {
    for (const std::string& n : kTunes) {
        const engine::AudioClip& c = Clip(n);
        float tails = 0;
        for (int ch = 0; ch < 2; ++ch) {
            const std::vector<float> x = Channel(c, ch);
            std::vector<float> steps;
            for (size_t i = 1; i < x.size(); ++i) steps.push_back(std::fabs(x[i] - x[i - 1]));
            std::sort(steps.begin(), steps.end());
            const float p999 = steps[steps.size() * 999 / 1000];
            // Going from the last sample back to the first is a step like any other.
            EXPECT_LE(std::fabs(x.front() - x.back()), p999) << n << " channel " << ch;
            tails = std::max(tails, std::fabs(x.front()));
        }
        // Every note starts from silence, so a loop that begins off zero carries the last bar's
        // ringing tails over its join, as a seamless loop must.
        EXPECT_GT(tails, 1e-3f) << n;
    }
}

// Loudness shape, brightness and length: what tells two sounds apart to the ear.
struct Features {
    float logLength, logCentroid;
    std::vector<float> shape;
};

Features Describe(const engine::AudioClip& c) {
    const std::vector<float> x = Channel(c);
    Features f{std::log2(c.length()), std::log2(synth::SpectralCentroid(x)), synth::RmsEnvelope(x, 8)};
    const float top = *std::max_element(f.shape.begin(), f.shape.end());
    for (float& s : f.shape) s = Db(s / top) / 20.f; // 0 at the loudest slice, -1 per 20 dB
    return f;
}

float Distance(const Features& a, const Features& b) {
    float d = (a.logLength - b.logLength) * (a.logLength - b.logLength) +
              (a.logCentroid - b.logCentroid) * (a.logCentroid - b.logCentroid);
    for (size_t i = 0; i < a.shape.size(); ++i)
        d += (a.shape[i] - b.shape[i]) * (a.shape[i] - b.shape[i]) / 8.f;
    return std::sqrt(d);
}

TEST_F(SoundBankTest, DistinctClipsSoundDifferent) {
    std::vector<std::pair<std::string, Features>> fx;
    for (const std::string& n : kTable)
        if (!IsTune(n)) fx.emplace_back(n, Describe(Clip(n)));
    for (size_t i = 0; i < fx.size(); ++i)
        for (size_t j = i + 1; j < fx.size(); ++j)
            EXPECT_GT(Distance(fx[i].second, fx[j].second), 0.3f) << fx[i].first << " vs " << fx[j].first;
}

TEST_F(SoundBankTest, TheBowsTwangIsPitchedAndTheThunkIsNot) {
    const std::vector<float> twang = Channel(Clip("fire")), thunk = Channel(Clip("trungGo"));
    // The released string still rings at its pitch a quarter second on; the arrow in wood is a
    // duller, shorter knock.
    EXPECT_NEAR(synth::EstimatePitch(std::span(twang).subspan(synth::Frames(0.25f)), 60, 1000), 98.f, 3.f);
    EXPECT_GT(synth::SpectralCentroid(twang), 1.5f * synth::SpectralCentroid(thunk));
    EXPECT_GT(Clip("fire").length(), Clip("trungGo").length());
}

TEST_F(SoundBankTest, EachSoundHasItsCharacter) {
    auto centroid = [&](const char* n) { return synth::SpectralCentroid(Channel(Clip(n))); };
    auto env = [&](const char* n) { return synth::RmsEnvelope(Channel(Clip(n)), 10); };
    // The explosion is the deepest and among the longest effects; ice is glassy and bright.
    EXPECT_LT(centroid("arrowExplosion"), 400.f);
    EXPECT_GT(Clip("arrowExplosion").length(), 1.f);
    EXPECT_GT(centroid("ice"), 3000.f);
    // The coin lands on a high E after a B.
    const std::vector<float> coin = Channel(Clip("coinAdd"));
    EXPECT_NEAR(synth::EstimatePitch(std::span(coin).subspan(synth::Frames(0.08f)), 300, 3000), 1318.5f,
                25.f);
    // The shield rings on long after its strike; a button click is gone at once.
    const std::vector<float> clang = Channel(Clip("attackShield"));
    const size_t w = synth::Frames(0.05f);
    EXPECT_GT(synth::Rms(std::span(clang).subspan(synth::Frames(0.5f), w)),
              synth::Rms(std::span(clang).first(w)) * 0.01f); // within 40 dB of the strike
    EXPECT_LT(Clip("clickButton").length() * 5, Clip("attackShield").length());
    // Drawing the bow creaks louder as the pull grows; the big blaze outlasts the small one.
    const auto creak = env("keoCung");
    EXPECT_GT(creak[6], creak[0]);
    EXPECT_GT(Clip("fireGrowBig").length(), Clip("fireGrowSmall").length());
    // Defeat ends on a long, held, sinking note.
    EXPECT_GT(Clip("endGameLose").length(), 1.5f);
}

TEST_F(SoundBankTest, BuildsTheSameBytesWhateverTheThreads) {
    const SoundBank again(1);
    for (const std::string& n : kTable) EXPECT_EQ(again.Find(n)->pcm(), Clip(n).pcm()) << n;
}

TEST_F(SoundBankTest, MakesNothingUntilAskedThenTheSameBytesWhoeverMakesThem) {
    SoundBank lazy;
    for (const std::string& n : kTable) EXPECT_FALSE(lazy.Find(n)->ready()) << n;
    // The worker and this thread race for the same clips, from opposite ends of the table.
    lazy.MakeInBackground();
    for (auto it = kTable.rbegin(); it != kTable.rend(); ++it)
        EXPECT_EQ(lazy.Find(*it)->pcm(), Clip(*it).pcm()) << *it;
    SoundBank stopped;
    stopped.MakeInBackground(); // going away while the worker runs stops it between clips
}

} // namespace
