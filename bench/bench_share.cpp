// Sharing a picture of the screen at 1280x720: what the frame thread pays (drawing the match again
// into an offscreen image) and what the worker pays (PNG encoding in memory), as medians.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/draw/Camera.h"
#include "engine/draw/Image.h"
#include "engine/draw/SpriteRenderer.h"
#include "game/services/ScreenShare.h"

using namespace engine;

namespace {

// A stage with a sky colour and a few hundred shapes, about as busy as a match.
void BuildStage(World& w) {
    w.CreateObject("Main Camera")->AddComponent<Camera>()->backgroundColor = Color::Rgb(0x4f9fe8);
    for (int i = 0; i < 300; ++i) {
        GameObject* o = w.CreateObject("shape");
        o->transform()->SetPosition({-15.0f + 0.1f * i, -6.0f + 0.04f * i, 0});
        o->AddComponent<SpriteRenderer>(i % 2 ? Shape::Circle(0.4f) : Shape::RoundedBox({1.2f, 0.5f}, 0.2f),
                                        Color::Rgb(0x204060 + i * 97));
    }
}

void BM_ShareCapture(benchmark::State& state) {
    Screen::width = 1280;
    Screen::height = 720;
    World w;
    World::SetCurrent(&w);
    BuildStage(w);
    for (auto _ : state) {
        Image img = game::CaptureScreen(w);
        benchmark::DoNotOptimize(img.pixels().data());
    }
    World::SetCurrent(nullptr);
}
BENCHMARK(BM_ShareCapture)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_SharePngEncode(benchmark::State& state) {
    Screen::width = 1280;
    Screen::height = 720;
    World w;
    World::SetCurrent(&w);
    BuildStage(w);
    Image img = game::CaptureScreen(w);
    World::SetCurrent(nullptr);
    std::string png;
    for (auto _ : state) {
        EncodePng(img, png);
        benchmark::DoNotOptimize(png.data());
    }
    state.counters["bytes"] = static_cast<double>(png.size());
}
BENCHMARK(BM_SharePngEncode)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
