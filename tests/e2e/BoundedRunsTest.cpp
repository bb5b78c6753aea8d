// Runs that hostile or careless input could make endless or huge: many fingers from a script, a
// trace of every step, a quit asked for while fingers are held.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "e2e/QuiverProcess.h"
#include "engine/core/FileFixtures.h"

using namespace file_fixtures;
using quiver_process::Background;

namespace {

std::string Fingers(int n) {
    std::string lines;
    for (int id = 1; id <= n; ++id) lines += "touch down 600 300 " + std::to_string(id) + "\n";
    return lines;
}

// Waits up to `seconds` for the copy to end; true when it did.
bool EndsWithin(Background& copy, double seconds) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (copy.Running()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

} // namespace

// 10,000 `touch down` lines once took minutes; the 65th finger now fails its line.
TEST(BoundedRuns, AScriptPuttingDownMoreFingersThanAScreenKnowsFailsItsLine) {
    const struct {
        int fingers;
        const char* line; // "" when the script runs to its end
    } cases[] = {{64, ""}, {65, "line 65: touch down: 64 fingers are down already"}, {10000, "line 65: "}};
    for (const auto& c : cases) {
        TempDir dir;
        WriteBytes(dir.path / "s.txt", Fingers(c.fingers) + "frames 1\n");
        auto r = quiver_process::Run("--headless --data-dir " + (dir.path / "d").string() + " --script " +
                                     (dir.path / "s.txt").string());
        EXPECT_EQ(r.exitCode, *c.line ? 1 : 0) << c.fingers << ": " << r.output;
        if (*c.line) {
            EXPECT_NE(r.output.find(c.line), std::string::npos) << r.output;
        }
    }
}

// The trace goes to its file as the steps go (a long run no longer holds every line until exit),
// and a path it cannot be written to stops the run before it plays.
TEST(BoundedRuns, TheTraceStreamsToItsFileAndABadPathStopsAtOnce) {
    TempDir dir;
    auto bad = quiver_process::Run("--headless --frames 5184000 --data-dir " + (dir.path / "d").string() +
                                   " --trace-hash " + (dir.path / "no" / "such" / "t.txt").string());
    EXPECT_EQ(bad.exitCode, 2) << bad.output;
    EXPECT_NE(bad.output.find("--trace-hash: cannot write the trace"), std::string::npos) << bad.output;
    fs::create_directory(dir.path / "folder");
    auto folder = quiver_process::Run("--headless --frames 5184000 --data-dir " + (dir.path / "d").string() +
                                      " --trace-hash " + (dir.path / "folder").string());
    EXPECT_EQ(folder.exitCode, 2) << folder.output;

    const fs::path trace = dir.path / "t.txt";
    Background run({"--headless", "--frames", "5184000", "--data-dir", (dir.path / "d").string(), "--trace-hash",
                    trace.string()},
                   (dir.path / "run.log").string());
    ASSERT_GT(run.pid, 0);
    // The lines land in a temp file beside the target while the run goes on.
    auto streamed = [&] {
        for (const std::string& name : Names(dir.path))
            if (name.rfind(".t.txt.", 0) == 0 && fs::file_size(dir.path / name) > (1u << 20)) return true;
        return false;
    };
    while (!streamed()) {
        ASSERT_TRUE(run.Running()) << ReadBytes(dir.path / "run.log");
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(run.Stop(), 0) << ReadBytes(dir.path / "run.log");
    const std::string lines = ReadBytes(trace);
    EXPECT_GT(lines.size(), 1u << 20);
    EXPECT_EQ(lines.substr(0, 2), "1 ");
    EXPECT_EQ(lines.back(), '\n');
    for (const std::string& name : Names(dir.path)) EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
}

// A quit (SIGTERM, as closing the window) is seen at the next frame, and frames stay short however
// many fingers are held: the run ends at once, not minutes later.
TEST(BoundedRuns, SigtermEndsARunWithEveryFingerHeldAtOnce) {
    TempDir dir;
    const fs::path ready = dir.path / "ready.json";
    WriteBytes(dir.path / "s.txt", Fingers(64) + "dump " + ready.string() + "\nframes 5184000\n");
    Background run({"--headless", "--data-dir", (dir.path / "d").string(), "--script", (dir.path / "s.txt").string()},
                   (dir.path / "run.log").string());
    ASSERT_GT(run.pid, 0);
    while (!fs::exists(ready)) {
        ASSERT_TRUE(run.Running()) << ReadBytes(dir.path / "run.log");
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    auto asked = std::chrono::steady_clock::now();
    ::kill(run.pid, SIGTERM);
    ASSERT_TRUE(EndsWithin(run, 10)) << "still running 10 s after SIGTERM";
    std::printf("ended %.0f ms after SIGTERM\n",
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - asked).count());
    EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << ReadBytes(dir.path / "run.log");
}
