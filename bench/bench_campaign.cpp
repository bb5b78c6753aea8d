// The campaign through the real game, booted in-process (saved state in memory, or in a real file
// for whole levels):
//  - the game update (every game and engine tick, no drawing) of a busy frame at level 31: two
//    enemies, the player holding a three-arrow fire bow drawn with its 90-dot hint, 20 arrows in
//    flight kept topped up, blood and fire particles;
//  - the same frame with 20, 64 and 128 arrows in flight (how the cost grows with arrows);
//  - in all of these the fighters are pinned: the player plain with the fire triple bow, the enemies
//    (and any boss) plain with the first bow, whatever the black list of the day says;
//  - heap allocations per frame of that steady play, counted by this binary's operator new hook;
//  - whole campaign levels (1, 20, 31 and 100) played by the AutoPlayer, as a multiple of real time.
// QUIVER_ALLOC_TRACE=N prints the call stacks of the first N allocations counted in steady play.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>
#include <execinfo.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "AllocCount.h"
#include "engine/core/Clock.h"
#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/Prefs.h"
#include "game/Game.h"
#include "game/combat/Arrow.h"
#include "game/match/AutoPlayer.h"
#include "game/combat/BowScript.h"
#include "game/combat/StickMan.h"
#include "game/match/Manager.h"
#include "game/match/MatchUi.h"
#include "game/match/OufitController.h"
#include "game/state/GameController.h"
#include "game/state/GamePlayVariable.h"
#include "game/state/LoadingManager.h"
#include "game/frontend/UIManager.h"

// --- allocation hook -------------------------------------------------------------------------------
// Counts allocations made on the thread that switched counting on; everything else passes through.

namespace {

thread_local bool t_counting = false;
thread_local bool t_inHook = false;
thread_local long t_allocs = 0;
long g_traceLeft = 0;

void Counted() {
    if (!t_counting || t_inHook) return;
    ++t_allocs;
    if (g_traceLeft <= 0) return;
    --g_traceLeft;
    t_inHook = true;
    void* frames[24];
    int n = backtrace(frames, 24);
    static const char rule[] = "--- allocation in steady play\n";
    (void)!write(2, rule, sizeof rule - 1);
    backtrace_symbols_fd(frames, n, 2);
    t_inHook = false;
}

void* Allocate(std::size_t n) {
    Counted();
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t n, std::align_val_t al) {
    Counted();
    std::size_t a = static_cast<std::size_t>(al);
    if (void* p = std::aligned_alloc(a, (n + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}

} // namespace

void benchalloc::Count(bool on) { t_counting = on; }
long benchalloc::Counted() { return t_allocs; }

void* operator new(std::size_t n) { return Allocate(n); }
void* operator new[](std::size_t n) { return Allocate(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    Counted();
    return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    Counted();
    return std::malloc(n ? n : 1);
}
void* operator new(std::size_t n, std::align_val_t a) { return AllocateAligned(n, a); }
void* operator new[](std::size_t n, std::align_val_t a) { return AllocateAligned(n, a); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace {

using namespace engine;
using game::GamePlayVariable;

constexpr Ticks kFrame = kTicksPerSecond / 60;
constexpr int kFireTripleBow = 22; // three arrows loosed together, on fire
constexpr int kArrowsInFlight = 20;

// The real game scene up on a fresh saved state at `level`, with `bow` equipped.
class CampaignStage {
  public:
    CampaignStage(int level, int bow, uint64_t seed, const std::filesystem::path* dataDir = nullptr) {
        if (dataDir)
            store_.Open(*dataDir);
        else
            store_.OpenInMemory();
        PlayerPrefs::Install(&store_);
        Clock::SetToday(Date{2026, 12, 22});
        Screen::resolutionRule = nullptr;
        Screen::ApplyWindowSize(1280, 720);
        Random::Seed(seed);
        Random::ClearForced();
        Input::Reset();
        game::LoadingManager::WriteFirstRunDefaults();
        PlayerPrefs::SetInt(GamePlayVariable::isPlayTutorial, 1);
        PlayerPrefs::SetInt(GamePlayVariable::level, level);
        std::vector<int> owned = PlayerPrefs::GetIntList(GamePlayVariable::bowUnlocked);
        owned.push_back(bow);
        PlayerPrefs::SetIntList(GamePlayVariable::bowUnlocked, owned);
        PlayerPrefs::SetInt(GamePlayVariable::curBow, bow);
        world_ = std::make_unique<World>();
        World::SetCurrent(world_.get());
        game::InstallGame(*world_);
        world_->LoadScene(game::kLoadingScene);
        for (int f = 0; f < 600 && !up(); ++f) Frame();
        Frame();
    }
    ~CampaignStage() {
        world_.reset();
        World::SetCurrent(nullptr);
        Input::Reset();
        PlayerPrefs::Install(nullptr);
        store_.Close();
        Clock::SetToday(std::nullopt);
    }
    CampaignStage(const CampaignStage&) = delete;
    CampaignStage& operator=(const CampaignStage&) = delete;

    static bool up() {
        return game::GameController::instance && game::Manager::instance && game::UIManager::instance;
    }
    // One frame as the headless program runs it, drawing aside.
    void Frame() {
        Input::BeginFrame();
        world_->Frame(kFrame);
        if (store_.HasPendingChanges()) store_.CommitFrame();
    }
    bool Start(std::string& error) { return game::StartCampaign(error); }
    World& world() { return *world_; }

  private:
    Prefs store_;
    std::unique_ptr<World> world_;
};

void FightersInto(std::vector<game::StickMan*>& out) {
    out.clear();
    for (Transform* c : game::Manager::instance->characterTF->children())
        if (auto* s = c->gameObject()->GetComponent<game::StickMan>()) out.push_back(s);
}

std::vector<game::StickMan*> Fighters() {
    std::vector<game::StickMan*> out;
    FightersInto(out);
    return out;
}

// Keeps kArrowsInFlight plain arrows crossing the stage both ways, from the pool as bows take
// them, so that they hit fighters (blood, damage texts), the ground and each other.
class ArrowFeeder {
  public:
    explicit ArrowFeeder(int target = kArrowsInFlight) : target_(target) {}
    int Flying() const {
        int n = 0;
        for (game::Arrow* a : arrows_)
            if (a->isFly && a->gameObject()->activeInHierarchy()) ++n;
        return n;
    }
    void TopUp() {
        for (int flying = Flying(); flying < target_; ++flying) Launch();
        // Nobody may die: the scene must stay the same busy frame.
        FightersInto(fighters_);
        for (game::StickMan* s : fighters_) s->hp = s->curHp = 1e9f;
    }

    int launched() const { return count_; }

  private:
    void Launch() {
        game::Manager& m = *game::Manager::instance;
        const game::BowTemplate* bow = m.bows.empty() ? nullptr : m.bows.front();
        bool fromLeft = (count_ & 1) == 0;
        float lift = 3.0f + static_cast<float>(count_ % 7) * 1.5f;
        ++count_;
        Vec3 at{fromLeft ? -9.0f : 9.0f, 1.0f, 0};
        GameObject* o = m.pool().Spawn(game::Arrow::kPrefab, at, m.poolTF);
        auto* a = o->GetComponent<game::Arrow>();
        a->isFireArrow = a->isIceArrow = a->isBombArrow = false;
        if (bow) a->ApplyTemplate(*bow);
        a->OnPreStart(0);
        a->ownArrow = fromLeft ? game::OwnArrow::Player : game::OwnArrow::Enemy;
        a->horizontalSpeed = fromLeft ? 21.0f : -21.0f;
        a->verticalSpeed = lift;
        a->OnStart(1, 0, 0, 0);
        bool known = false;
        for (game::Arrow* k : arrows_) known = known || k == a;
        if (!known) arrows_.push_back(a);
    }
    std::vector<game::Arrow*> arrows_;
    std::vector<game::StickMan*> fighters_;
    int target_;
    int count_ = 0;
};

// The busy level-31 frame: two enemies in place, the player's touch held at a full draw.
struct BusyFrame {
    std::unique_ptr<CampaignStage> stage;
    ArrowFeeder feeder;

    explicit BusyFrame(int arrows = kArrowsInFlight) : feeder(arrows) {
        // Half of the level-31 matches are moving ones with a single enemy: take the first seed
        // that stands two.
        for (uint64_t seed = 1; seed < 40; ++seed) {
            stage.reset();
            stage = std::make_unique<CampaignStage>(31, kFireTripleBow, seed);
            PinFighters();
            std::string error;
            if (!stage->Start(error)) std::fprintf(stderr, "start campaign: %s\n", error.c_str());
            for (int f = 0; f < 3 * 60; ++f) stage->Frame();
            if (Fighters().size() == 3) break;
        }
        // The long hint, as the first-play match shows it: 30 dots a flight, 90 for three arrows.
        game::GameController::instance->isSpawnSuperHintFire = 0;
        // A finger on the player's half, dragged back and held: the bow stays drawn, its hint shown.
        Input::PressDown(3, {420, 400});
        stage->Frame();
        Input::MoveTo(3, {300, 470});
        // Long enough for every pool and list to reach its size in this scene.
        for (int f = 0; f < 40 * 60; ++f) Step();
    }
    void Step() {
        feeder.TopUp();
        stage->Frame();
    }
    // The workload is fixed here rather than by the content's rules of the day (the black list dresses
    // and arms bosses by level): the player plain with the fire triple bow, every enemy and boss
    // plain with the first bow. Outfit pieces end arrows sooner, so they change how many are recycled.
    static void PinFighters() {
        game::GameController::instance->currentOutfit = -1;
        game::MatchUi& ui = *game::MatchUi::instance;
        ui.outfitBlackLists.assign(ui.outfitBlackLists.size(), -1);
        ui.bowBlackLists.assign(ui.bowBlackLists.size(), 0);
    }
    // Empty when the stage holds the pinned fighters, else what differs.
    static std::string Unpinned() {
        for (game::StickMan* s : Fighters()) {
            if (s->gameObject()->GetComponentInChildren<game::OufitController>(true))
                return "a fighter wears an outfit";
            const int want = s->isPlayer ? kFireTripleBow : 0;
            if (!s->bow || !s->bow->bowTemplate || s->bow->bowTemplate->id != want)
                return "a fighter carries another bow";
        }
        return {};
    }
    int hintDots() const {
        int n = 0;
        for (Transform* c : game::Manager::instance->poolTF->children())
            if (c->gameObject()->activeSelf() && c->gameObject()->CompareTag("HintFire")) ++n;
        return n;
    }
};

// Times each game frame of the busy stage (arrows topped up outside the timing); the median in
// median_us. `countAllocs` counts the frames' heap allocations into t_allocs.
void TimeBusyFrames(benchmark::State& state, BusyFrame& busy, bool countAllocs) {
    World& w = busy.stage->world();
    std::vector<double> us;
    us.reserve(static_cast<size_t>(state.max_iterations));
    const int launchedBefore = busy.feeder.launched();
    for (auto _ : state) {
        busy.feeder.TopUp();
        auto t0 = std::chrono::steady_clock::now();
        Input::BeginFrame();
        t_counting = countAllocs;
        w.Frame(kFrame);
        t_counting = false;
        auto t1 = std::chrono::steady_clock::now();
        double s = std::chrono::duration<double>(t1 - t0).count();
        state.SetIterationTime(s);
        us.push_back(s * 1e6);
    }
    std::sort(us.begin(), us.end());
    state.counters["median_us"] = us.empty() ? 0 : us[us.size() / 2];
    state.counters["inFlight"] = busy.feeder.Flying();
    // Arrows the feeder had to replace: the workload's recycling rate, which the pin keeps fixed.
    state.counters["launched/frame"] =
        us.empty() ? 0 : static_cast<double>(busy.feeder.launched() - launchedBefore) / static_cast<double>(us.size());
}

void BM_CampaignBusyFrameUpdate(benchmark::State& state) {
    BusyFrame busy;
    if (!CampaignStage::up() || Fighters().size() < 3) {
        state.SkipWithError("the busy campaign frame did not come up");
        return;
    }
    if (std::string why = BusyFrame::Unpinned(); !why.empty()) {
        state.SkipWithError(why.c_str());
        return;
    }
    TimeBusyFrames(state, busy, false);
    World& w = busy.stage->world();
    state.counters["fighters"] = static_cast<double>(Fighters().size());
    state.counters["hintDots"] = busy.hintDots();
    state.counters["objects"] = static_cast<double>(w.objects().size());
    state.counters["sequences"] = static_cast<double>(w.RunningSequenceCount());
}
BENCHMARK(BM_CampaignBusyFrameUpdate)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(3000)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The same busy frame with 20, 64 or 128 arrows in flight: the cost per arrow should stay flat as
// the stage fills (128 within 2.1x of 64), with no allocation; contacts are Box2D's at the end,
// triggerPairs the trigger pairs touching then (the arrows' own are no longer Box2D contacts).
void BM_CampaignBusyFrameArrows(benchmark::State& state) {
    BusyFrame busy(static_cast<int>(state.range(0)));
    if (!CampaignStage::up() || Fighters().size() < 3) {
        state.SkipWithError("the busy campaign frame did not come up");
        return;
    }
    if (std::string why = BusyFrame::Unpinned(); !why.empty()) {
        state.SkipWithError(why.c_str());
        return;
    }
    t_allocs = 0;
    if (const char* trace = std::getenv("QUIVER_ALLOC_TRACE")) g_traceLeft = std::atol(trace);
    TimeBusyFrames(state, busy, true);
    g_traceLeft = 0;
    const double frames = static_cast<double>(state.iterations());
    Physics& physics = busy.stage->world().Service<Physics>();
    state.counters["contacts"] = physics.box2d().GetContactCount();
    state.counters["triggerPairs"] = physics.triggerPairCount(); // arrows' touches, Box2D's or not
    state.counters["allocs/frame"] = frames > 0 ? static_cast<double>(t_allocs) / frames : 0;
}
BENCHMARK(BM_CampaignBusyFrameArrows)
    ->Arg(20)
    ->Arg(64)
    ->Arg(128)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(1500)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// Steady play of the same frame, after 40 s of it; a frame here includes the arrows launched and
// the end-of-frame saved-state commit.
void BM_CampaignAllocationsPerFrame(benchmark::State& state) {
    BusyFrame busy;
    if (!CampaignStage::up()) {
        state.SkipWithError("the busy campaign frame did not come up");
        return;
    }
    if (const char* trace = std::getenv("QUIVER_ALLOC_TRACE")) {
        g_traceLeft = std::atol(trace);
        void* warm[1];
        backtrace(warm, 1); // loads the unwinder outside the counting
    }
    long frames = 0;
    t_allocs = 0;
    for (auto _ : state) {
        t_counting = true; // the arrows launched count too: bows take them from the same pool
        busy.feeder.TopUp();
        busy.stage->Frame();
        t_counting = false;
        ++frames;
    }
    g_traceLeft = 0;
    state.counters["allocs/frame"] = frames ? static_cast<double>(t_allocs) / static_cast<double>(frames) : 0;
    state.counters["allocs"] = static_cast<double>(t_allocs);
}
BENCHMARK(BM_CampaignAllocationsPerFrame)->Iterations(1200)->Unit(benchmark::kMicrosecond);

// Frames until the level's result (a revive offer ends the run too: it waits for a person). Out of
// line so that profilers can single it out.
[[gnu::noinline]] int PlayLevel(CampaignStage& stage) {
    game::UIManager& ui = *game::UIManager::instance;
    int frames = 0;
    while (frames < 60 * 600) {
        stage.Frame();
        ++frames;
        if (ui.endWinModeCampainPanel->activeSelf() || ui.endLoseModeCampainPanel->activeSelf() ||
            ui.revivePanel->activeSelf())
            break;
    }
    return frames;
}

// A whole level from the campaign button to its result panel, played by the AutoPlayer (0.5 world
// units of aim error) on a saved state in a real file, frame by frame as `quiver --headless` runs
// them (input, the world's frame, the saved-state commit). Process start and the boot before the
// button are not timed. x_realtime = the level's game time / the wall time taken to run it.
void BM_CampaignLevelAutoPlayed(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    char tmpl[] = "/tmp/quiver-bench-level-XXXXXX";
    std::filesystem::path dir = mkdtemp(tmpl);
    double gameSeconds = 0, wallSeconds = 0;
    bool won = false;
    for (auto _ : state) {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        CampaignStage stage(level, 0, 11, &dir);
        std::string error;
        if (!stage.Start(error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        game::EnableAutoPlay(true, 0.5f);
        auto t0 = std::chrono::steady_clock::now();
        int frames = PlayLevel(stage);
        auto t1 = std::chrono::steady_clock::now();
        double wall = std::chrono::duration<double>(t1 - t0).count();
        state.SetIterationTime(wall);
        gameSeconds += frames / 60.0;
        wallSeconds += wall;
        won = game::UIManager::instance->endWinModeCampainPanel->activeSelf();
    }
    std::filesystem::remove_all(dir);
    state.counters["game_s"] = gameSeconds / static_cast<double>(state.iterations());
    state.counters["x_realtime"] = wallSeconds > 0 ? gameSeconds / wallSeconds : 0;
    state.counters["won"] = won;
}
BENCHMARK(BM_CampaignLevelAutoPlayed)
    ->Arg(1)
    ->Arg(20)
    ->Arg(31)
    ->Arg(100)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace
