// Interface text: what a cached string costs to find, and a panel of 30 texts drawn by the offscreen
// software renderer at 1280x720, steady and with one number counting up every frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/draw/Font.h"
#include "engine/draw/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"

using namespace engine;

namespace {

bool FontsReady(benchmark::State& state) {
    std::string err;
    if (Fonts::Init(err)) return true;
    state.SkipWithError(err.c_str());
    return false;
}

void BM_UiTextCacheHit(benchmark::State& state) {
    if (!FontsReady(state)) return;
    auto r = Renderer::CreateOffscreen(64, 64);
    TextCache& cache = TextCache::For(*r);
    std::vector<std::string> texts;
    for (int i = 0; i < 30; ++i) texts.push_back("Gold " + std::to_string(1000 + i * 37));
    TextStyle style;
    style.size = 28;
    for (const std::string& t : texts) cache.Get(t, style);
    size_t i = 0;
    for (auto _ : state) {
        const TextTexture* tex = cache.Get(texts[i], style);
        benchmark::DoNotOptimize(tex);
        i = i + 1 == texts.size() ? 0 : i + 1;
    }
    state.counters["misses"] = static_cast<double>(cache.stats().misses);
    TextCache::ReleaseAll();
}
BENCHMARK(BM_UiTextCacheHit)->Unit(benchmark::kNanosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A store-like panel: a backdrop, 30 labelled slots with prices, as the menus show them.
struct PanelScene {
    World world;
    std::unique_ptr<Renderer> renderer;
    std::vector<UIText*> texts;

    PanelScene() {
        Screen::width = 1280;
        Screen::height = 720;
        World::SetCurrent(&world);
        renderer = Renderer::CreateOffscreen(1280, 720);
        Canvas* canvas = Canvas::Create(world, "UI");
        UIImage* panel = UIImage::Create(canvas->transform(), "panel", Anchor::Center, {0, 0}, {1000, 600},
                                         Color::Rgb(0xf6f0e4));
        panel->cornerRadius = 24;
        for (int i = 0; i < 30; ++i) {
            Vec2 at{-400 + static_cast<float>(i % 6) * 160, 230 - static_cast<float>(i / 6) * 110};
            UIImage* slot = UIImage::Create(panel->transform(), "slot", Anchor::Center, at, {140, 90},
                                            Color::Rgb(i % 3 ? 0x3a86c8 : 0xf0b43c));
            UIText* t = UIText::Create(slot->transform(), "price", std::to_string(100 * (i + 1)) + " gold",
                                       26, Anchor::Center, {}, {130, 80}, {1, 1, 1, 1});
            t->outline = i % 2 ? 2 : 0;
            texts.push_back(t);
        }
        World::SetCurrent(nullptr);
    }
    void Draw() {
        renderer->Clear(Color::Rgb(0x203040));
        RenderWorld(world, *renderer, false);
        renderer->Flush();
    }
};

void BM_UiPanel30Texts(benchmark::State& state) {
    if (!FontsReady(state)) return;
    PanelScene scene;
    World::SetCurrent(&scene.world);
    scene.Draw(); // renders every string once
    for (auto _ : state) scene.Draw();
    World::SetCurrent(nullptr);
    TextCache::ReleaseAll();
}
BENCHMARK(BM_UiPanel30Texts)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The panel without its texts, to tell what the texts themselves cost.
void BM_UiPanelWithoutTexts(benchmark::State& state) {
    PanelScene scene;
    World::SetCurrent(&scene.world);
    for (UIText* t : scene.texts) t->SetEnabled(false);
    scene.Draw();
    for (auto _ : state) scene.Draw();
    World::SetCurrent(nullptr);
}
BENCHMARK(BM_UiPanelWithoutTexts)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The same with one of the texts changing every frame (a score counting up): one new picture a frame.
void BM_UiPanel30TextsOneCounting(benchmark::State& state) {
    if (!FontsReady(state)) return;
    PanelScene scene;
    World::SetCurrent(&scene.world);
    scene.Draw();
    int n = 0;
    for (auto _ : state) {
        scene.texts[0]->text = std::to_string(++n);
        scene.Draw();
    }
    World::SetCurrent(nullptr);
    TextCache::ReleaseAll();
}
BENCHMARK(BM_UiPanel30TextsOneCounting)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace
