/*
 * Runs the game's start-up on an in-memory prefs store with a fixed date, from the loading scene
 * to the first frame of the game scene. The rules for resolution, locale and tier pack are called
 * directly with tables, while the other tests read back what start-up stored or loaded into
 * GameController. The installed store, the date and the environment variables are process-wide, so
 * the fixture and Locale undo their changes after use.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/Game.h"
#include "game/state/GameController.h"
#include "game/state/GamePlayVariable.h"
#include "game/state/LoadingBar.h"
#include "game/state/LoadingManager.h"

using namespace game;
using engine::PlayerPrefs;
using GPV = GamePlayVariable;

namespace {

constexpr engine::Ticks kFrame = engine::kTicksPerSecond / 60;

class Startup : public ::testing::Test {
  protected:
    void SetUp() override {
        store.OpenInMemory();
        PlayerPrefs::Install(&store);
        engine::Clock::SetToday(engine::Date{2026, 12, 22});
        engine::Screen::resolutionRule = nullptr;
        engine::Screen::ApplyWindowSize(1280, 720);
    }
    void TearDown() override {
        // The store is a member of the fixture and dies with it, so the process-wide pointer has
        // to be dropped first.
        PlayerPrefs::Install(nullptr);
        engine::Clock::SetToday(std::nullopt);
        engine::Screen::resolutionRule = nullptr;
    }
    // Boots the real scenes until the game scene has had its first frame.
    int BootToGame(engine::World& world) {
        InstallGame(world);
        world.LoadScene(kLoadingScene);
        // Gives up after 599 frames, about ten seconds of game time, so a start-up that never
        // arrives fails instead of hanging.
        for (int f = 1; f < 600; ++f) {
            world.Frame(kFrame);
            // The scene's name alone is not enough: callers dereference the instance soon after
            // this returns.
            if (world.activeSceneName() == "game" && GameController::instance) return f;
        }
        return -1;
    }
    engine::Prefs store;
};

TEST_F(Startup, RenderResolutionRule) {
    // Height comes down to 720 and width follows: 2340x1080 gives 2340 * 720 / 1080 = 1560. A
    // 1024x768 screen keeps its size although it is taller than 720.
    struct Case {
        int w, h, rw, rh;
    } cases[] = {{1920, 1080, 1280, 720}, {2340, 1080, 1560, 720}, {1280, 720, 1280, 720},
                 {1024, 768, 1024, 768},  {1281, 720, 1281, 720},  {2560, 1440, 1280, 720}};
    for (auto c : cases) {
        int rw = 0, rh = 0;
        LoadingManager::RenderResolutionFor(c.w, c.h, rw, rh);
        EXPECT_EQ(rw, c.rw) << c.w << "x" << c.h;
        EXPECT_EQ(rh, c.rh) << c.w << "x" << c.h;
    }
}

// The locale variables for one test, put back as they were after it.
class Locale {
  public:
    // A null argument unsets the variable, while an empty string sets it to empty. The object must
    // be named, since a temporary would restore the old values at once.
    Locale(const char* lcAll, const char* lcMessages, const char* lang) {
        const char* values[] = {lcAll, lcMessages, lang};
        for (int i = 0; i < 3; ++i) {
            const char* old = std::getenv(kNames[i]);
            // Copied into a string because the pointer from getenv may not survive the setenv
            // below; nullopt marks a variable that was unset, as distinct from empty.
            saved_[i] = old ? std::optional<std::string>(old) : std::nullopt;
            if (values[i])
                setenv(kNames[i], values[i], 1);
            else
                unsetenv(kNames[i]);
        }
    }
    ~Locale() {
        for (int i = 0; i < 3; ++i) {
            if (saved_[i])
                setenv(kNames[i], saved_[i]->c_str(), 1);
            else
                unsetenv(kNames[i]);
        }
    }

  private:
    static constexpr const char* kNames[3] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::optional<std::string> saved_[3];
};

TEST(StartupLocale, TheFirstRunsLanguageComesFromTheSystemsLocale) {
    struct Case {
        const char *lcAll, *lcMessages, *lang;
        int language;
    } cases[] = {
        {nullptr, nullptr, "ru_RU.UTF-8", 1},     {nullptr, nullptr, "de_DE.UTF-8", 2},
        {nullptr, nullptr, "zh_CN.UTF-8", 3},     {nullptr, nullptr, "zh_TW", 3},
        {nullptr, nullptr, "en_GB.UTF-8", 0},     {nullptr, nullptr, "fr_FR.UTF-8", 0},
        {nullptr, nullptr, "C.UTF-8", 0},         {nullptr, nullptr, "POSIX", 0},
        {nullptr, nullptr, nullptr, 0},           {"", "", "", 0},
        {nullptr, nullptr, "de", 2},              {nullptr, nullptr, "RU_ru", 1},
        {"de_AT.UTF-8", "ru_RU", "zh_CN", 2},     // LC_ALL first
        {nullptr, "ru_RU.UTF-8", "de_DE", 1},     // then LC_MESSAGES
        {"", "zh_CN.UTF-8", "de_DE", 3},          // an empty one counts as unset
        {nullptr, nullptr, "de_DE@euro", 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LoadingManager::LanguageForLocale(c.lcAll, c.lcMessages, c.lang), c.language)
            << (c.lcAll ? c.lcAll : "-") << " " << (c.lcMessages ? c.lcMessages : "-") << " "
            << (c.lang ? c.lang : "-");
}

TEST_F(Startup, FirstRunDefaultsAreWrittenOnceAndNeverOverwritten) {
    Locale chinese(nullptr, nullptr, "zh_CN.UTF-8");
    LoadingManager::WriteFirstRunDefaults();
    EXPECT_EQ(PlayerPrefs::GetIntList(GPV::bowUnlocked), (std::vector<int>{0, 32, 33}));
    EXPECT_EQ(PlayerPrefs::GetString(GPV::lastOpenDay), "2026-12-22");
    struct Expect {
        const char* key;
        int value;
    } ints[] = {{GPV::isFirstPlay, 1}, {GPV::day, 0},       {GPV::sound, 1},  {GPV::audio, 1},
                {GPV::level, 1},       {GPV::bestScore, 0}, {GPV::gold, 0},   {GPV::isVipAccess, 0},
                {GPV::language, 3},    {GPV::heal, 1},      {GPV::shield, 1}, {GPV::timeOfGift, 5},
                {GPV::curBow, 0},      {GPV::curOutfit, -1}};
    for (auto e : ints) {
        EXPECT_TRUE(PlayerPrefs::HasKey(e.key)) << e.key;
        // The fallback of -99 is no expected value, so a missing key cannot pass for a default of
        // 0 or -1.
        EXPECT_EQ(PlayerPrefs::GetInt(e.key, -99), e.value) << e.key;
    }
    EXPECT_TRUE(PlayerPrefs::GetIntList(GPV::outfitUnlocked).empty());
    EXPECT_TRUE(PlayerPrefs::GetIntList(GPV::bowBoss).empty());
    EXPECT_TRUE(PlayerPrefs::GetIntList(GPV::bowLevel).empty());

    // Both values differ from the defaults, so a second write would show as gold back at 0 and
    // three bows instead of four.
    PlayerPrefs::SetInt(GPV::gold, 500);
    PlayerPrefs::SetIntList(GPV::bowUnlocked, {0, 32, 33, 5});
    LoadingManager::WriteFirstRunDefaults();
    EXPECT_EQ(PlayerPrefs::GetInt(GPV::gold), 500);
    EXPECT_EQ(PlayerPrefs::GetIntList(GPV::bowUnlocked).size(), 4u);
}

TEST_F(Startup, TypePackFollowsTheTiersHeld) {
    // The pack counts the tiers held without a gap from VIP up: VIP and Master without Pro gives
    // 1, and Pro and Master without VIP gives 0. HighestTier differs, as Master alone decides
    // there.
    struct Case {
        int vip, pro, master, pack;
    } cases[] = {{0, 0, 0, 0}, {1, 0, 0, 1}, {1, 1, 0, 2}, {1, 1, 1, 3}, {1, 0, 1, 1}, {0, 1, 1, 0}};
    for (auto c : cases)
        EXPECT_EQ(GameController::TypePackFor(c.vip, c.pro, c.master), c.pack) << c.vip << c.pro << c.master;
}

TEST_F(Startup, LoadingBarFillsThenTheGameSceneStartsOnALaterFrame) {
    engine::World world;
    InstallGame(world);
    world.LoadScene(kLoadingScene);
    auto* bar = world.Find("LoadingManager/loadingImg")->GetComponent<LoadingBar>();
    std::vector<float> fills;
    int fullAt = -1, gameAt = -1;
    for (int f = 1; f < 300 && gameAt < 0; ++f) {
        world.Frame(kFrame);
        // Leaves before the bar is read, since it belongs to the loading scene, which has been
        // replaced by now.
        if (world.activeSceneName() == "game") {
            gameAt = f;
            break;
        }
        fills.push_back(bar->fillAmount);
        if (bar->fillAmount == 1.0f && fullAt < 0) fullAt = f;
    }
    ASSERT_GT(fullAt, 0);
    EXPECT_GT(gameAt, fullAt); // activation only after the bar was shown full
    for (size_t i = 1; i < fills.size(); ++i) EXPECT_GE(fills[i], fills[i - 1]);
    // The fill stays at 0.9 or below and then jumps to 1, with nothing shown between; the small
    // margin allows for float rounding.
    for (float f : fills) EXPECT_TRUE(f == 1.0f || f < 0.9f + 1e-6f);
    EXPECT_EQ(world.Find("LoadingManager"), nullptr);
}

TEST_F(Startup, GameControllerLoadsSavedValuesOnItsFirstFrame) {
    // The defaults go in first, so the boot finds a store already set up and keeps the values
    // below.
    LoadingManager::WriteFirstRunDefaults();
    PlayerPrefs::SetInt(GPV::gold, 500);
    PlayerPrefs::SetInt(GPV::level, 7);
    PlayerPrefs::SetInt(GPV::language, 0); // English, chosen in the settings
    PlayerPrefs::SetInt(GPV::isVipAccess, 1);
    PlayerPrefs::SetInt(GPV::isMasterAccess, 1);
    PlayerPrefs::SetInt(GPV::curScore, 42);
    engine::World world;
    ASSERT_GT(BootToGame(world), 0);
    GameController& gc = *GameController::instance;
    EXPECT_EQ(gc.gold, 500);
    EXPECT_EQ(gc.level, 7);
    EXPECT_EQ(gc.score, 42);
    EXPECT_EQ(gc.language, 0);
    EXPECT_EQ(gc.typePack, 1);
    EXPECT_EQ(gc.currentOutfit, -1);
    EXPECT_EQ(gc.countPlay, 0);
    // The width follows the fixture's 1280x720 window: 9 * 1280 / 720 = 16.
    EXPECT_FLOAT_EQ(gc.height, 9.0f);
    EXPECT_FLOAT_EQ(gc.width, 16.0f);
}

TEST_F(Startup, FirstLaunchSpeaksTheSystemsLanguageAndASavedOneWinsLater) {
    struct Case {
        const char* lang;
        int first;
    } cases[] = {{"ru_RU.UTF-8", 1}, {"de_DE.UTF-8", 2}, {"zh_CN.UTF-8", 3}, {"en_US.UTF-8", 0}, {"C", 0}};
    for (const Case& c : cases) {
        store.DeleteAll();
        Locale system(nullptr, nullptr, c.lang);
        {
            // This scope ends the first world before the second launch, as both use the one
            // GameController::instance.
            engine::World world;
            ASSERT_GT(BootToGame(world), 0);
            EXPECT_EQ(GameController::instance->language, c.first) << c.lang;
            EXPECT_EQ(PlayerPrefs::GetInt(GPV::language), c.first) << c.lang;
        }
        // The player picks German in the settings: every later launch keeps it, whatever the locale.
        PlayerPrefs::SetInt(GPV::language, 2);
        // This locale alone would give 3, so a 2 has to come from the saved choice. It is
        // destroyed before system, so c.lang comes back first and then the original value.
        Locale other(nullptr, nullptr, "zh_CN.UTF-8");
        engine::World world;
        ASSERT_GT(BootToGame(world), 0);
        EXPECT_EQ(GameController::instance->language, 2) << c.lang;
    }
}

} // namespace
