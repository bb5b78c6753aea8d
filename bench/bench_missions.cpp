// How long a mission day takes: the AutoPlayer (aiming within 2.5 world units, which loses health
// and sometimes a level, as a player does; it never upgrades its bow) plays campaign matches day
// after day of the first two weeks, claiming each mission once done, until every mission of the
// day that play completes (matches, levels, wins, flawless wins, gold earned) is done. Prints the
// game minutes and matches of each day; the other missions (two players, sharing, items, unlocks,
// a tier, videos) take a few presses. A day not done in two hours of play ends the run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/Prefs.h"
#include "game/Game.h"
#include "game/match/Manager.h"
#include "game/match/MatchScene.h"
#include "game/match/ReviveController.h"
#include "game/presentation/GoldChange.h"
#include "game/progression/MissionCalendar.h"
#include "game/state/GamePlayVariable.h"
#include "game/state/LoadingManager.h"
#include "game/frontend/UIManager.h"

namespace {

using namespace engine;
using GPV = game::GamePlayVariable;

constexpr Ticks kFrame = kTicksPerSecond / 60;
constexpr int kMaxDayFrames = 60 * 60 * 120; // two hours of play: a day that takes longer is mistuned

bool PlayDone(game::DailyMission k) {
    using game::DailyMission;
    return k == DailyMission::PlayModeCampainNTime || k == DailyMission::ReachLevel || k == DailyMission::Earngold ||
           k == DailyMission::WinAbsoluteNTime || k == DailyMission::PassNLevel;
}

void BM_MissionDayPlay(benchmark::State& state) {
    for (auto _ : state) {
        Prefs store;
        store.OpenInMemory();
        PlayerPrefs::Install(&store);
        Date today{2027, 1, 4};
        Clock::SetToday(today);
        Screen::resolutionRule = nullptr;
        Screen::ApplyWindowSize(1280, 720);
        Random::Seed(21);
        Input::Reset();
        game::LoadingManager::WriteFirstRunDefaults();
        PlayerPrefs::SetInt(GPV::isPlayTutorial, 1);
        {
            World world;
            World::SetCurrent(&world);
            game::InstallGame(world);
            world.LoadScene(game::kLoadingScene);
            auto frame = [&] {
                Input::BeginFrame();
                world.Frame(kFrame);
            };
            for (int f = 0; f < 600 && !(game::UIManager::instance && game::Manager::instance); ++f) frame();
            frame();
            game::UIManager& ui = *game::UIManager::instance;
            game::MissionCalendar& cal = *game::MissionCalendar::instance;
            for (int day = 0; day < 14; ++day) {
                if (day > 0) {
                    today = Date::FromDaysSinceEpoch(today.DaysSinceEpoch() + 1);
                    Clock::SetToday(today);
                    cal.UpdateDateDataDailyMission();
                }
                long frames = 0;
                int matches = 0;
                auto claimDone = [&] {
                    bool left = false;
                    std::vector<int> states = cal.EvaluateToday(true);
                    for (int s = 0; s < 5; ++s) {
                        const game::MissionConvertlanguage& m = cal.MissionOf(cal.TodayIndex(), s);
                        if (!PlayDone(m.dailyMission)) continue;
                        int gold = 0, score = 0;
                        if (cal.Claim(cal.TodayIndex(), s, gold, score) && game::GoldChange::instance)
                            game::GoldChange::instance->EffectCoinMoneyPanel(gold, false);
                        left = left || states[static_cast<size_t>(s)] == 0;
                    }
                    return left;
                };
                while (claimDone() && frames < kMaxDayFrames) {
                    std::string error;
                    if (!game::StartCampaign(error)) break;
                    game::EnableAutoPlay(true, 2.5f);
                    bool ended = false, offered = false;
                    while (!ended && frames < kMaxDayFrames) {
                        frame();
                        ++frames;
                        const bool showing = ui.revivePanel->activeSelf();
                        if (showing && !offered && game::ReviveController::instance)
                            game::ReviveController::instance->PressedReviveBtn();
                        offered = showing;
                        ended = ui.endWinModeCampainPanel->activeSelf() || ui.endLoseModeCampainPanel->activeSelf();
                    }
                    ++matches;
                    game::EnableAutoPlay(false, 0);
                    for (int f = 0; f < 30; ++f) frame();
                    ui.endWinModeCampainPanel->SetActive(false);
                    ui.endLoseModeCampainPanel->SetActive(false);
                }
                const double minutes = static_cast<double>(frames) / 3600.0;
                if (frames >= kMaxDayFrames) {
                    std::printf("mission day %d: not done in two hours of play (level %d)\n", day + 1,
                                PlayerPrefs::GetInt(GPV::level, 1));
                    break;
                }
                state.counters["day" + std::to_string(day + 1) + "_min"] = minutes;
                std::printf("mission day %d: %.1f minutes of play, %d matches, level %d, gold earned %d\n", day + 1,
                            minutes, matches, PlayerPrefs::GetInt(GPV::level, 1), PlayerPrefs::GetInt(GPV::maxGold, 0));
            }
        }
        World::SetCurrent(nullptr);
        Input::Reset();
        PlayerPrefs::Install(nullptr);
        Clock::SetToday(std::nullopt);
    }
}
BENCHMARK(BM_MissionDayPlay)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
