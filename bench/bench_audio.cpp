// Start-up synthesis of every sound of the game: the whole bank, and its longest single job.
#include <benchmark/benchmark.h>

#include "engine/audio/Synth.h"
#include "game/presentation/SoundBank.h"
#include "game/presentation/SoundBankRecipes.h"

namespace {

// The whole bank made at once (one thread per core, at most 8), and on one thread.
void BM_SoundBankBuild(benchmark::State& state) {
    const int threads = static_cast<int>(state.range(0));
    for (auto _ : state) {
        game::SoundBank bank(threads);
        benchmark::DoNotOptimize(bank.bg1);
    }
}
BENCHMARK(BM_SoundBankBuild)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("threads")
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

// The longest single job: one background tune.
void BM_SoundBankTune(benchmark::State& state) {
    for (auto _ : state) {
        engine::synth::Rng rng(engine::synth::SeedFromName("bg2"));
        engine::synth::Stereo tune = game::sounds::MakeTune("bg2", rng);
        benchmark::DoNotOptimize(tune.l.data());
    }
}
BENCHMARK(BM_SoundBankTune)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

} // namespace
