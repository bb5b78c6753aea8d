// End-of-frame commit of the preferences store on a real file.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/prefs/Prefs.h"

namespace {

namespace fs = std::filesystem;

struct BenchDir {
    fs::path path;
    BenchDir() {
        std::string pattern = (fs::temp_directory_path() / "quiver-bench-prefs-XXXXXX").string();
        path = mkdtemp(pattern.data());
    }
    ~BenchDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// A store as the game leaves it: some fifty keys of every type.
void Fill(engine::Prefs& p) {
    for (int i = 0; i < 40; ++i) p.SetInt("Int" + std::to_string(i), i);
    for (int i = 0; i < 6; ++i) p.SetFloat("TimeGift" + std::to_string(i), 0.5f * static_cast<float>(i));
    for (int i = 0; i < 7; ++i) p.SetIntList("Day" + std::to_string(i + 1), std::vector<int32_t>(6, 0));
    p.SetIntList("BowLevel", std::vector<int32_t>(35, 0));
    p.SetIntList("BowUnlocked", {0, 32, 33});
    p.SetString("LastOpenDay", "2026-12-22");
    p.Commit();
}

// One frame's changes (an int, a float, an int list) and the commit. Besides the mean of each
// repetition, every commit is timed alone: p50_us is the median frame, p99_us its tail.
void BM_PrefsCommitThreeKeys(benchmark::State& state) {
    BenchDir dir;
    engine::Prefs prefs;
    if (!prefs.Open(dir.path)) {
        state.SkipWithError("cannot open the store");
        return;
    }
    Fill(prefs);
    const std::string arrows = "ArrowShootedCount", timer = "TimeGift", levels = "BowLevel";
    std::vector<int32_t> bowLevel(35, 0);
    std::vector<double> micros;
    micros.reserve(1 << 20);
    int32_t n = 0;
    for (auto _ : state) {
        ++n;
        bowLevel[static_cast<size_t>(n % 35)] = n % 7;
        auto start = std::chrono::steady_clock::now();
        prefs.SetInt(arrows, n);
        prefs.SetFloat(timer, static_cast<float>(n) * 0.016f);
        prefs.SetIntList(levels, bowLevel);
        prefs.Commit();
        auto end = std::chrono::steady_clock::now();
        if (micros.size() < micros.capacity())
            micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        // In play the checkpoint worker folds the WAL between frames; give it those pauses here.
        if (n % 256 == 0) {
            state.PauseTiming();
            prefs.Checkpoint();
            state.ResumeTiming();
        }
    }
    if (micros.empty()) return;
    std::sort(micros.begin(), micros.end());
    state.counters["p50_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[micros.size() * 99 / 100];
}
BENCHMARK(BM_PrefsCommitThreeKeys)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A frame that changed nothing.
void BM_PrefsCommitNothing(benchmark::State& state) {
    BenchDir dir;
    engine::Prefs prefs;
    prefs.Open(dir.path);
    Fill(prefs);
    for (auto _ : state) {
        prefs.SetInt("Int1", 1); // the value it already holds
        prefs.Commit();
    }
}
BENCHMARK(BM_PrefsCommitNothing);

} // namespace
