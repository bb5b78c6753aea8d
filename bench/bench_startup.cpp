// Start-up measured from outside, against the floor (bench/floor: SDL, a software renderer, the
// SQLite file and the font face, nothing else). Each round runs, one after the other:
//   floor        the floor program, start to exit;
//   first frame  `quiver --headless --verbose` from spawn to its log line for the first frame of
//                the game scene;
//   frames 1     `quiver --headless --frames 1`, start to exit.
// The medians and their ratios to the floor are reported as counters. Budgets: first frame within
// 2x the floor, frames 1 within 1.5x. QUIVER_STARTUP_BEFORE=/path/to/an/older/quiver adds the same
// two figures for that build, measured in the same rounds, and this build's first frame over that
// one's (the median of the rounds' ratios).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/net/TestHttpServer.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point since) {
    return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

double Median(std::vector<double> v) {
    if (v.empty()) return -1;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Runs argv to its exit with stdout and stderr on /dev/null; milliseconds, or -1 on failure.
double RunToExit(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    const auto t0 = Clock::now();
    pid_t pid = 0;
    int status = 0;
    const bool spawned = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ) == 0;
    if (spawned) waitpid(pid, &status, 0);
    const double ms = Ms(t0);
    posix_spawn_file_actions_destroy(&fa);
    return spawned && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ms : -1;
}

// Milliseconds from spawning the game to its log line for the first game-scene frame, or -1.
double RunToFirstGameFrame(const std::string& bin, const std::string& dataDir) {
    int pipefd[2];
    if (pipe(pipefd) != 0) return -1;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, pipefd[1], 2);
    posix_spawn_file_actions_addclose(&fa, pipefd[0]);
    const char* argv[] = {bin.c_str(), "--headless", "--verbose",     "--frames",
                          "600",       "--data-dir", dataDir.c_str(), nullptr};
    const auto t0 = Clock::now();
    pid_t pid = 0;
    const bool spawned = posix_spawn(&pid, bin.c_str(), &fa, nullptr, const_cast<char**>(argv), environ) == 0;
    close(pipefd[1]);
    double ms = -1;
    std::string seen;
    char buf[512];
    ssize_t n;
    while (spawned && (n = read(pipefd[0], buf, sizeof buf)) > 0) {
        seen.append(buf, static_cast<size_t>(n));
        if (seen.find("first game-scene frame") != std::string::npos) {
            ms = Ms(t0);
            break;
        }
    }
    if (spawned) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    close(pipefd[0]);
    posix_spawn_file_actions_destroy(&fa);
    return ms;
}

struct Build {
    std::string bin;
    std::vector<double> firstFrame, frames1;
};

void BM_StartupAgainstFloor(benchmark::State& state) {
    char tmpl[] = "/tmp/quiver-bench-XXXXXX";
    const std::string dir = mkdtemp(tmpl);
    std::vector<Build> builds{{QUIVER_BINARY, {}, {}}};
    if (const char* before = std::getenv("QUIVER_STARTUP_BEFORE"); before && *before)
        builds.push_back({before, {}, {}});
    std::vector<double> floor;
    const std::string floorBin = QUIVER_FLOOR_BINARY;
    for (auto _ : state) {
        floor.push_back(RunToExit({floorBin, dir}));
        for (Build& b : builds) {
            const std::string data = dir + "/" + std::to_string(&b - builds.data());
            std::filesystem::create_directories(data);
            b.firstFrame.push_back(RunToFirstGameFrame(b.bin, data));
            b.frames1.push_back(RunToExit({b.bin, "--headless", "--frames", "1", "--data-dir", data}));
        }
        if (floor.back() < 0 || builds[0].firstFrame.back() < 0 || builds[0].frames1.back() < 0) {
            state.SkipWithError("a run failed (floor, first game-scene frame or --frames 1)");
            break;
        }
        state.SetIterationTime(floor.back() / 1000.0);
    }
    std::filesystem::remove_all(dir);
    const double f = Median(floor);
    state.counters["floor_ms"] = f;
    std::printf("\nstart-up, medians of %zu rounds            ms   x floor   budget\n", floor.size());
    std::printf("  floor program                      %7.1f   %7.2f\n", f, 1.0);
    for (size_t i = 0; i < builds.size(); ++i) {
        const std::string tag = i == 0 ? "" : "before_";
        const double first = Median(builds[i].firstFrame), one = Median(builds[i].frames1);
        const char* who = i == 0 ? "" : "before: ";
        std::printf("  %-34s %7.1f   %7.2f   2\n", (std::string(who) + "first game-scene frame").c_str(),
                    first, first / f);
        std::printf("  %-34s %7.1f   %7.2f   1.5\n", (std::string(who) + "--headless --frames 1").c_str(), one,
                    one / f);
        state.counters[tag + "first_frame_ms"] = first;
        state.counters[tag + "frames1_ms"] = one;
        state.counters[tag + "first_frame_x"] = first / f; // budget 2
        state.counters[tag + "frames1_x"] = one / f;       // budget 1.5
    }
    // The two builds side by side, round by round: the machine's load of the moment hits both alike.
    if (builds.size() == 2) {
        std::vector<double> vs;
        for (size_t r = 0; r < builds[0].firstFrame.size() && r < builds[1].firstFrame.size(); ++r)
            if (builds[0].firstFrame[r] > 0 && builds[1].firstFrame[r] > 0)
                vs.push_back(builds[0].firstFrame[r] / builds[1].firstFrame[r]);
        const double x = Median(vs);
        std::printf("  first game-scene frame / before's, median of the rounds' ratios   %5.2f\n", x);
        state.counters["first_frame_vs_before"] = x;
    }
}
BENCHMARK(BM_StartupAgainstFloor)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(21);


// The same with the configuration server accepting and never answering (a plain-socket server on
// 127.0.0.1, the tests' own): start-up must not wait for it (budget: first game-scene frame under
// 400 ms), and neither must exit (--frames 1 against the floor, beside the same without a server).
void BM_StartupWithSilentConfigServer(benchmark::State& state) {
    char tmpl[] = "/tmp/quiver-bench-XXXXXX";
    const std::string dir = mkdtemp(tmpl);
    testhttp::Server server;
    testhttp::Answer silent;
    silent.silent = true;
    server.Set("/config.json", silent);
    std::vector<double> floor, first, one, oneQuiet;
    for (auto _ : state) {
        floor.push_back(RunToExit({QUIVER_FLOOR_BINARY, dir}));
        unsetenv("QUIVER_CONFIG_URL");
        oneQuiet.push_back(RunToExit({QUIVER_BINARY, "--headless", "--frames", "1", "--data-dir", dir}));
        setenv("QUIVER_CONFIG_URL", server.Url("/config.json").c_str(), 1);
        setenv("XDG_CACHE_HOME", dir.c_str(), 1);
        first.push_back(RunToFirstGameFrame(QUIVER_BINARY, dir));
        one.push_back(RunToExit({QUIVER_BINARY, "--headless", "--frames", "1", "--data-dir", dir}));
        unsetenv("QUIVER_CONFIG_URL");
        unsetenv("XDG_CACHE_HOME");
        state.SetIterationTime(first.back() / 1000.0);
    }
    std::filesystem::remove_all(dir);
    const double f = Median(floor), a = Median(first), b = Median(one), c = Median(oneQuiet);
    std::printf("\nstart-up with a silent configuration server, medians of %zu rounds   ms   x floor   budget\n",
                floor.size());
    std::printf("  floor program                                   %7.1f   %7.2f\n", f, 1.0);
    std::printf("  first game-scene frame, server silent           %7.1f   %7.2f   400 ms\n", a, a / f);
    std::printf("  --headless --frames 1, server silent            %7.1f   %7.2f   1.5, as without\n", b, b / f);
    std::printf("  --headless --frames 1, no address               %7.1f   %7.2f   1.5\n", c, c / f);
    state.counters["silent_first_frame_ms"] = a;   // budget 400
    state.counters["silent_frames1_x"] = b / f;    // budget 1.5
    state.counters["quiet_frames1_x"] = c / f;
}
BENCHMARK(BM_StartupWithSilentConfigServer)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(21);

} // namespace
