// Process start to the first frame of the game scene, measured from outside: the time from spawning
// `quiver --headless --verbose` to the moment it reports that frame on its log.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

extern char** environ;

static void BM_StartToFirstGameFrame(benchmark::State& state) {
    char tmpl[] = "/tmp/quiver-bench-XXXXXX";
    std::string dir = mkdtemp(tmpl);
    for (auto _ : state) {
        int pipefd[2];
        if (pipe(pipefd) != 0) state.SkipWithError("pipe");
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_adddup2(&fa, pipefd[1], 2);
        posix_spawn_file_actions_addclose(&fa, pipefd[0]);
        std::string bin = QUIVER_BINARY;
        std::string dataDir = dir;
        const char* argv[] = {bin.c_str(), "--headless", "--verbose",     "--frames",
                              "600",       "--data-dir", dataDir.c_str(), nullptr};
        auto t0 = std::chrono::steady_clock::now();
        pid_t pid = 0;
        if (posix_spawn(&pid, bin.c_str(), &fa, nullptr, const_cast<char**>(argv), environ) != 0)
            state.SkipWithError("spawn");
        close(pipefd[1]);
        std::string seen;
        char buf[512];
        double ms = -1;
        ssize_t n;
        while ((n = read(pipefd[0], buf, sizeof buf)) > 0) {
            seen.append(buf, static_cast<size_t>(n));
            if (seen.find("first game-scene frame") != std::string::npos) {
                ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
                break;
            }
        }
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        close(pipefd[0]);
        posix_spawn_file_actions_destroy(&fa);
        if (ms < 0) {
            state.SkipWithError("the game never reached its game scene");
            break;
        }
        state.SetIterationTime(ms / 1000.0);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StartToFirstGameFrame)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
