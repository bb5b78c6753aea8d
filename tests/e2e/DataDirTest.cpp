/*
 * Runs the real binary against data directories in different states and checks its exit code, its
 * message and what is left on disk. A path that cannot be a directory gives 2, and a lock that
 * cannot be taken gives 3. Most tests go through quiver_process::Run, which is done before the
 * checks begin; the test of two copies needs a Background process beside it, and the size-limit
 * test forks by hand because the limit must be set in the child before the binary starts. Each
 * test works under its own TempDir, so no lock or save passes from one to another.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

#include "e2e/QuiverProcess.h"
#include "engine/core/FileFixtures.h"

using namespace file_fixtures;
using quiver_process::Background;

namespace {

// Masking with 07777 drops the file-type bits and keeps the permissions with setuid, setgid and
// sticky, so a plain 0755 compares equal. A path that cannot be read gives -1, which no expected
// mode matches, so a missing directory fails the check too.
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
    // The second path has the plain file as its parent. Both runs must blame the file itself, so
    // for file / "sub" the message holds two different paths.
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
    // The umask can take bits away from the mode given to mkdir, so the chmod after it pins 0755
    // before the game runs.
    ASSERT_EQ(::mkdir(shared.c_str(), 0755), 0);
    ::chmod(shared.c_str(), 0755);
    // Neither a nor b exists yet, so the run has to make two levels, and both are checked for 0700
    // while the existing parent keeps 0755.
    auto r = quiver_process::Run("--headless --frames 2 --data-dir " + (shared / "a" / "b").string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(ModeOf(shared), 0755);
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
    Background first(
        {"--headless", "--data-dir", data.string(), "--script", (dir.path / "first.txt").string()},
        (dir.path / "first.log").string());
    ASSERT_GT(first.pid, 0);
    // Waiting for the dump rather than for a fixed time means the second copy starts only once the
    // lock is held. If the first copy dies early, Running turns false and the test ends with its
    // log instead of looping on.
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

    // The refused copy must not have disturbed the holder, so the first is checked as still
    // running before it is stopped.
    EXPECT_TRUE(first.Running()) << ReadBytes(dir.path / "first.log");
    EXPECT_EQ(first.Stop(), 0) << ReadBytes(dir.path / "first.log");
    // The lock went with the first copy.
    auto third = quiver_process::Run("--headless --frames 2 --data-dir " + data.string());
    EXPECT_EQ(third.exitCode, 0) << third.output;
}

// Without the lock two copies would play on one file, each going back over the other's saves. A
// lock path taken by something else stops the game with three, naming it; nothing is written.
TEST(DataDir, ALockThatIsNotAFileStopsWithThreeNamingItAndWritesNothing) {
    const struct {
        Occupant occupant;
        const char* named;
    } cases[] = {{Occupant::Directory, "is a directory"},
                 {Occupant::Fifo, "is a FIFO"},
                 {Occupant::Symlink, "is a symbolic link"}};
    for (const auto& c : cases) {
        TempDir dir;
        const fs::path lock = dir.path / "quiver.lock";
        // Make returns an error text, so an empty string means the occupant is in place before the
        // game starts.
        ASSERT_EQ(Make(c.occupant, lock), "");
        auto r = quiver_process::Run("--headless --frames 2 --data-dir " + dir.path.string());
        EXPECT_EQ(r.exitCode, 3) << Name(c.occupant) << ": " << r.output;
        EXPECT_NE(r.output.find("quiver: cannot lock the data directory " + dir.path.string() + ": " +
                                lock.string() + " " + c.named),
                  std::string::npos)
            << r.output;
        // A missing prefs.sqlite3 shows the refusal came before the store was made, and Intact
        // then checks that the occupant was not replaced or removed.
        EXPECT_FALSE(fs::exists(dir.path / "prefs.sqlite3")) << Name(c.occupant);
        EXPECT_TRUE(Intact(c.occupant, lock)) << Name(c.occupant);
    }
}

// ulimit -f: the game is not killed by SIGXFSZ; its WAL folds small enough to stay under a 200 KiB
// limit while the computer plays a few levels, and the progress is saved.
TEST(DataDir, AFileSizeLimitDoesNotKillTheGameAndProgressIsSaved) {
    TempDir dir;
    const fs::path data = dir.path / "data";
    std::string script = "autoplay on 0.3\n";
    // Four rounds of starting the campaign and waiting 240 give the computer room to pass the
    // level 3 asked for below.
    for (int level = 0; level < 4; ++level) script += "start campaign\nwait 240\n";
    WriteBytes(dir.path / "play.txt", script);
    const fs::path log = dir.path / "run.log";
    pid_t pid = ::fork();
    if (pid == 0) {
        // 200 << 10 is 204800 bytes. The same number is used for the soft and the hard limit, and
        // the limit outlives execl, so it binds the game as well as this child.
        const rlim_t limit = 200 << 10;
        struct rlimit lim {
            limit, limit
        };
        int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // 120 means the set-up in the child failed and 121 that the binary could not be started;
        // either one fails the check for status 0. _exit leaves without running the exit handlers
        // that the fork copied from the test process.
        if (fd < 0 || ::setrlimit(RLIMIT_FSIZE, &lim) != 0) ::_exit(120);
        ::dup2(fd, 1);
        ::dup2(fd, 2);
        // Named strings keep the characters behind c_str() alive until execl has taken them.
        const std::string dataArg = data.string(), scriptArg = (dir.path / "play.txt").string();
        ::execl(QUIVER_BINARY, QUIVER_BINARY, "--headless", "--seed", "3", "--data-dir", dataArg.c_str(),
                "--script", scriptArg.c_str(), static_cast<char*>(nullptr));
        ::_exit(121);
    }
    ASSERT_GT(pid, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // This comes first because WEXITSTATUS has a meaning only for a process that exited by itself.
    // A death by SIGXFSZ would show up here.
    ASSERT_FALSE(WIFSIGNALED(status)) << "killed by signal " << WTERMSIG(status) << "\n" << ReadBytes(log);
    EXPECT_EQ(WEXITSTATUS(status), 0) << ReadBytes(log);
    auto saved = quiver_process::SavedValues(data);
    // A key that was not saved comes back as an empty string, on which std::stoi would throw, so
    // it is read as level 0 and fails the comparison instead.
    EXPECT_GE(std::stoi(saved["Level"].empty() ? "0" : saved["Level"]), 3) << ReadBytes(log);
    EXPECT_EQ(ReadBytes(log).find("prefs: cannot"), std::string::npos) << ReadBytes(log);
}
