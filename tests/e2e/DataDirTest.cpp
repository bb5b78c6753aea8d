/*
 * Runs the game against data directories in different conditions and checks the exit code, the
 * message and what is left on disk. A path blocked by a plain file ends with 2, and a directory
 * held by another copy ends with 3. Directories the game has to create are private, while existing
 * ones keep their mode. The tests share ModeOf for permissions and use a temporary directory each.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <thread>

#include "e2e/QuiverProcess.h"
#include "engine/core/FileFixtures.h"

using namespace file_fixtures;
using quiver_process::Background;

namespace {

// The mask keeps the permission bits together with setuid, setgid and sticky. A path that cannot
// be examined gives -1, which matches no real mode.
int ModeOf(const fs::path& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 07777) : -1;
}

} // namespace

TEST(DataDir, ThatIsNotADirectoryStopsWithTwoAndIsLeftAlone) {
    TempDir dir;
    fs::path file = dir.path / "progress";
    WriteBytes(file, "not a directory");
    ::chmod(file.c_str(), 0644);
    // The second path lies beneath the plain file. Both messages must name the file itself as the
    // obstacle, even where the directory asked for is progress/sub.
    for (const fs::path& dataDir : {file, file / "sub"}) {
        auto r = quiver_process::Run("--headless --frames 2 --data-dir " + dataDir.string());
        EXPECT_EQ(r.exitCode, 2) << r.output;
        EXPECT_NE(r.output.find("quiver: the data directory " + dataDir.string() +
                                " cannot be used: " + file.string() + " is not a directory"),
                  std::string::npos)
            << r.output;
        EXPECT_EQ(ModeOf(file), 0644);
        EXPECT_EQ(ReadBytes(file), "not a directory");
    }
}

TEST(DataDir, IsMadePrivateWhereMissingAndKeepsItsModeWhereNot) {
    TempDir dir;
    fs::path shared = dir.path / "shared";
    // The umask can take bits away from mkdir's mode, so chmod sets 0755 exactly afterwards.
    ASSERT_EQ(::mkdir(shared.c_str(), 0755), 0);
    ::chmod(shared.c_str(), 0755);
    auto r = quiver_process::Run("--headless --frames 2 --data-dir " + (shared / "a" / "b").string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(ModeOf(shared), 0755);
    // Both missing levels are created as 0700, not just the last one.
    EXPECT_EQ(ModeOf(shared / "a"), 0700);
    EXPECT_EQ(ModeOf(shared / "a" / "b"), 0700);
    EXPECT_EQ(ModeOf(shared / "a" / "b" / "quiver.lock"), 0600);
}

TEST(DataDir, ASecondCopyOnTheSameDirectoryStopsWithThreeWhileTheFirstPlaysOn) {
    TempDir dir;
    fs::path data = dir.path / "data";
    fs::path ready = dir.path / "ready.json";
    // The dump shows the first copy is past start-up, holding the directory; then it plays for as
    // long as the test needs.
    WriteBytes(dir.path / "first.txt", "dump " + ready.string() + "\nframes 5184000\n");
    // The script's 5184000 frames are a day at 60 frames a second, so the first copy does not run
    // out of script during the test.
    Background first(
        {"--headless", "--data-dir", data.string(), "--script", (dir.path / "first.txt").string()},
        (dir.path / "first.log").string());
    ASSERT_GT(first.pid, 0);
    // Waiting for the dump file avoids guessing a start-up time. The check inside ends the wait if
    // the first copy dies before writing it.
    while (!fs::exists(ready)) {
        ASSERT_TRUE(first.Running()) << ReadBytes(dir.path / "first.log");
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }

    auto second = quiver_process::Run("--headless --frames 2 --data-dir " + data.string());
    EXPECT_EQ(second.exitCode, 3) << second.output;
    EXPECT_NE(
        second.output.find("quiver: Quiver is already running with the data directory " + data.string()),
        std::string::npos)
        << second.output;
    // Another directory is no one else's business.
    EXPECT_EQ(
        quiver_process::Run("--headless --frames 2 --data-dir " + (dir.path / "other").string()).exitCode, 0);

    EXPECT_TRUE(first.Running()) << ReadBytes(dir.path / "first.log");
    // The first copy has to be gone before the third starts, and a requested stop counts as a
    // normal exit with 0.
    EXPECT_EQ(first.Stop(), 0) << ReadBytes(dir.path / "first.log");
    // The lock went with the first copy.
    auto third = quiver_process::Run("--headless --frames 2 --data-dir " + data.string());
    EXPECT_EQ(third.exitCode, 0) << third.output;
}
