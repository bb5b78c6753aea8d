// The menus' animated archers on a panel drawn by the retained offscreen renderer at 1280x720: one
// standing, one walking in and out, both through whole cycles (idle, attack, walk). Per frame: the
// update (tracks, poses, tweens), the draw (only the damaged tiles), heap allocations in steady
// play (after ten seconds of warm-up) and the damaged pixels.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "AllocCount.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/draw/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIImage.h"
#include "game/content/FighterTemplate.h"
#include "game/content/GameContent.h"
#include "game/presentation/MenuArcher.h"
#include "game/presentation/SkeletonGraphicAnimtion.h"

using namespace engine;

namespace {

constexpr Ticks kFrame = kTicksPerSecond / 60;

double Median(std::vector<double>& v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void BM_MenuFigures(benchmark::State& state) {
    Screen::width = 1280;
    Screen::height = 720;
    World world;
    World::SetCurrent(&world);
    auto renderer = Renderer::CreateOffscreen(1280, 720);
    renderer->SetRetained(true);
    Canvas* canvas = Canvas::Create(world, "UI");
    UIImage* card = UIImage::Create(canvas->transform(), "card", Anchor::Center, {0, 0}, {900, 560},
                                    Color::Rgb(0x243447));
    UIImage* left = UIImage::Create(card->transform(), "left", Anchor::Center, {-220, 0}, {300, 360});
    UIImage* right = UIImage::Create(card->transform(), "right", Anchor::Center, {220, 0}, {300, 360});
    left->color = right->color = Color::Rgb(0x2e4258);
    // Counted once while building, so a zero in steady play is known to come from a live hook.
    long built = benchalloc::Counted();
    benchalloc::Count(true);
    auto* standing = game::CreateMenuFigure(left->transform(), {260, 320}, false);
    standing->SetSkinAndWeapon("05", "12");
    auto* walker = game::CreateMenuFigure(right->transform(), {260, 320}, true);
    walker->SetSkinAndWeapon("09", "VIP");
    walker->OnCompleteTweenEndAnim();
    benchalloc::Count(false);
    built = benchalloc::Counted() - built;
    for (int f = 0; f < 600; ++f) {
        world.Frame(kFrame);
        RenderWorld(world, *renderer);
    }
    std::vector<double> update, draw, damaged;
    long allocs = 0, frames = 0;
    for (auto _ : state) {
        long before = benchalloc::Counted();
        benchalloc::Count(true);
        auto t0 = std::chrono::steady_clock::now();
        world.Frame(kFrame);
        auto t1 = std::chrono::steady_clock::now();
        RenderWorld(world, *renderer);
        auto t2 = std::chrono::steady_clock::now();
        benchalloc::Count(false);
        allocs += benchalloc::Counted() - before;
        ++frames;
        update.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        draw.push_back(std::chrono::duration<double, std::micro>(t2 - t1).count());
        damaged.push_back(renderer->damage().pixels);
        state.SetIterationTime(std::chrono::duration<double>(t2 - t0).count());
    }
    state.counters["update_median_us"] = Median(update);
    state.counters["draw_median_us"] = Median(draw);
    state.counters["damaged_px_median"] = Median(damaged);
    state.counters["allocs_building"] = static_cast<double>(built);
    state.counters["allocs/frame"] = frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0;
    World::SetCurrent(nullptr);
}
BENCHMARK(BM_MenuFigures)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(1800)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// Building the archer from the catalogues, which the game does once while the game scene loads.
void BM_MenuArcherBuild(benchmark::State& state) {
    const game::GameContent& c = game::GameContent::Get();
    const game::CombatData& combat = game::CombatData::Get();
    for (auto _ : state) {
        auto data = game::menuarcher::Build(combat.rig, c.outfits, c.bows, Color::Rgb(0x2f3b52));
        benchmark::DoNotOptimize(data);
    }
}
BENCHMARK(BM_MenuArcherBuild)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
