/*
 * Puts a preferences store through failed commits, unwritable locations, a process killed while it
 * writes, and WAL folding, then checks what is on disk. Set calls change memory, Commit tries to
 * write everything pending, and HasPendingChanges tells whether that is still waiting. A second
 * connection (Raw) or a fresh Prefs then reads the file, since the store's own getters would only
 * show memory. The failures are real ones: a trigger, a held lock, a file size limit, permission
 * bits and SIGKILL. Cases that alter process-wide limits or depend on permissions run in a child
 * and hand their failures back as text.
 */
#include "engine/prefs/PrefsTestSupport.h"

using namespace engine;
using namespace prefs_test;

namespace {

class PrefsCommitTest : public ::testing::Test {
  protected:
    TempDir dir;
};

TEST_F(PrefsCommitTest, ACommitIsOneTransaction) {
    Prefs p;
    ASSERT_TRUE(p.Open(dir.path));
    // Opened after the store, because the trigger below needs the prefs table to exist already.
    Raw raw(dir.File());
    // Another tool's trigger refuses one of three keys: none of the three may land.
    raw.Exec("CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = 'c' BEGIN SELECT RAISE(ABORT, "
             "'no'); END");
    LogCapture log;
    // Keys a and b would be accepted on their own and only c trips the trigger, so a count of 0
    // shows that the whole commit was rolled back.
    p.SetInt("a", 1);
    p.SetFloat("b", 2.0f);
    p.SetIntList("c", {3});
    p.Commit();
    EXPECT_EQ("0", raw.One("SELECT count(*) FROM prefs"));
    EXPECT_TRUE(p.HasPendingChanges());
    EXPECT_EQ(1, log.Count(LogLevel::Error));

    // The failed commit left its changes pending, so a bare Commit now writes all three without
    // setting them again.
    raw.Exec("DROP TRIGGER refuse");
    p.Commit();
    EXPECT_FALSE(p.HasPendingChanges());
    EXPECT_EQ("3", raw.One("SELECT count(*) FROM prefs"));
    EXPECT_EQ(1, log.Count(LogLevel::Error));
}

TEST_F(PrefsCommitTest, ALockedFileNeitherStallsNorSpamsAndIsSavedLater) {
    Prefs p;
    ASSERT_TRUE(p.Open(dir.path));
    p.SetInt("frame", 0);
    p.Commit();
    Raw raw(dir.File());
    // IMMEDIATE takes the write lock at once, where a plain BEGIN would wait for its first write
    // and let the commits below through.
    ASSERT_EQ(SQLITE_OK, raw.Exec("BEGIN IMMEDIATE")); // another program holds the write lock

    LogCapture log;
    for (int frame = 1; frame <= 300; ++frame) { // would take minutes if a commit waited on the lock
        p.SetInt("frame", frame);
        p.SetString("other", std::to_string(frame) + "v");
        p.Commit();
    }
    EXPECT_EQ(1, log.Count(LogLevel::Error));
    EXPECT_TRUE(p.HasPendingChanges());
    EXPECT_EQ(300, p.GetInt("frame"));

    raw.Exec("ROLLBACK");
    // One commit carries just the latest value of each key, 300 and 300v; the values of frames 1
    // to 299 never reach the file.
    p.Commit();
    EXPECT_FALSE(p.HasPendingChanges());
    EXPECT_EQ("300", raw.One("SELECT value FROM prefs WHERE key = 'frame'"));
    EXPECT_EQ("300v", raw.One("SELECT value FROM prefs WHERE key = 'other'"));
    EXPECT_EQ(1, log.Count(LogLevel::Error));
}

TEST_F(PrefsCommitTest, AFullDiskIsLoggedOnceAndPlayGoesOn) {
    LendToChild(dir);
    EXPECT_CHILD_OK(InChild([&] {
        Checks check;
        LogCapture log;
        {
            Prefs p;
            p.SetAutoCheckpointPages(0); // let the WAL grow into the limit
            if (!p.Open(dir.path)) return std::string("open failed");
            p.SetInt("saved", 1);
            p.Commit();
            ::signal(SIGXFSZ, SIG_IGN);
            // With SIGXFSZ ignored, a write past the limit fails with an error instead of killing
            // the process. Only the soft limit is lowered, since an unprivileged process may raise
            // it again up to the hard limit.
            rlimit limit{};
            ::getrlimit(RLIMIT_FSIZE, &limit);
            rlimit small = limit;
            // With 4096-byte pages a WAL frame takes 4120 bytes, so 65536 bytes hold at most 15
            // frames after the 32-byte WAL header. The loop therefore hits the limit long before
            // frame 200.
            small.rlim_cur = 64 * 1024;
            ::setrlimit(RLIMIT_FSIZE, &small);
            for (int frame = 1; frame <= 200; ++frame) {
                p.SetInt("frame", frame);
                p.SetIntList("list", {frame, frame});
                p.Commit();
            }
            check(log.Count(LogLevel::Error) == 1,
                  "errors logged: " + std::to_string(log.Count(LogLevel::Error)));
            check(p.GetInt("frame") == 200, "value in memory");
            check(p.HasPendingChanges(), "changes still pending");
            ::setrlimit(RLIMIT_FSIZE, &limit); // space again
            p.Commit();
            check(!p.HasPendingChanges(), "saved once there is space");
        }
        // The first store is closed by now and this one starts with nothing in memory, so both
        // values must come from the file.
        Prefs p;
        check(p.Open(dir.path), "reopen");
        check(p.GetInt("frame") == 200 && p.GetInt("saved") == 1, "values after reopen");
        check(Raw(dir.File()).One("PRAGMA integrity_check") == "ok", "integrity");
        return check.failures;
    }));
}

// ---------------------------------------------------------------------------------------------------

// Each case runs in a child without root's powers; `prepare` shapes the directory and returns the
// directory to open, `saved` tells whether the earlier progress is readable there.
class PrefsReadOnlyTest : public ::testing::Test {
  protected:
    TempDir dir;

    static std::string Scenario(const fs::path& base, const std::function<fs::path(const fs::path&)>& prepare,
                                bool saved) {
        Checks check;
        // Runs before the log capture starts, so the single error expected below covers just Open
        // and the commits of this run.
        fs::path where = prepare(base);
        LogCapture log;
        // Stays empty when there is no store file, which turns off the byte comparison at the end.
        const std::string before =
            fs::exists(where / "prefs.sqlite3") ? ReadBytes(where / "prefs.sqlite3") : "";
        {
            Prefs p;
            // A false return still leaves a usable store: reads, sets and commits go on in memory.
            check(!p.Open(where), "Open reports that nothing will be saved");
            check(!p.IsPersistent(), "not persistent");
            check(p.GetInt("Gold", -1) == (saved ? 500 : -1), "saved gold readable");
            check(p.GetIntList("BowUnlocked") ==
                      (saved ? std::vector<int32_t>{0, 32, 33} : std::vector<int32_t>{}),
                  "saved list readable");
            for (int frame = 0; frame < 200; ++frame) {
                p.SetInt("Gold", 600 + frame);
                p.Commit();
            }
            check(p.GetInt("Gold") == 799, "memory keeps the changes");
        }
        check(log.Count(LogLevel::Error) == 1,
              "errors logged: " + std::to_string(log.Count(LogLevel::Error)));
        if (!before.empty()) check(ReadBytes(where / "prefs.sqlite3") == before, "the file is untouched");
        // Being unable to write is not damage, so the store must not be set aside as corrupt. The
        // directory itself may be absent, hence the exists test first.
        check(!fs::exists(where) || CorruptCopies(where).empty(), "nothing moved aside");
        return check.failures;
    }

    // The store closes on return, which folds and removes the WAL. Callers can then change
    // permissions around one complete main file.
    static fs::path MakeStore(const fs::path& base) {
        Prefs p;
        p.Open(base);
        p.SetInt("Gold", 500);
        p.SetIntList("BowUnlocked", {0, 32, 33});
        p.Commit();
        return base;
    }
};

TEST_F(PrefsReadOnlyTest, DirectoryThatCannotBeMade) {
    LendToChild(dir);
    // Permission bits do not stop root, so the case proves something only in a child without
    // root's powers.
    EXPECT_CHILD_OK(InChild(
        [&] {
            return Scenario(
                dir.path,
                [](const fs::path& base) {
                    ::chmod(base.c_str(), 0500);
                    // Mode 0500 forbids creating anything in base, so this path never comes to
                    // exist and the getters must give their defaults.
                    return base / "data" / "quiver";
                },
                false);
        },
        true));
}

TEST_F(PrefsReadOnlyTest, StoreInAReadOnlyDirectory) {
    LendToChild(dir);
    EXPECT_CHILD_OK(InChild(
        [&] {
            std::string failures = Scenario(
                dir.path,
                [](const fs::path& base) {
                    // The store has to be made before the chmod. Afterwards SQLite cannot create
                    // the -wal and -shm files it normally needs even to read a WAL database, yet
                    // the old values must still be readable.
                    MakeStore(base);
                    ::chmod(base.c_str(), 0500);
                    return base;
                },
                true);
            // Writable again, the old progress is all there.
            ::chmod(dir.path.c_str(), 0700);
            // Expecting 500 rather than 799 also shows that the changes kept in memory never
            // leaked into the file.
            Prefs p;
            if (!p.Open(dir.path) || p.GetInt("Gold") != 500) failures += "progress lost\n";
            return failures;
        },
        true));
}

TEST_F(PrefsReadOnlyTest, ReadOnlyFile) {
    LendToChild(dir);
    EXPECT_CHILD_OK(InChild(
        [&] {
            return Scenario(
                dir.path,
                [](const fs::path& base) {
                    // The directory stays writable here, so side files could be made and the store
                    // could be renamed; only the main file refuses writes.
                    MakeStore(base);
                    ::chmod((base / "prefs.sqlite3").c_str(), 0400);
                    return base;
                },
                true);
        },
        true));
}

// ---------------------------------------------------------------------------------------------------

// The frame loop of a launch that is killed: every frame sets a few keys that belong together.
[[noreturn]] void PlayUntilKilled(const fs::path& dir, int out) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    Prefs p;
    p.SetAutoCheckpointPages(40); // so that kills also land during checkpoints
    p.Open(dir);
    // Continues from the last saved frame, so the numbers keep rising from one round to the next.
    for (int32_t n = p.GetInt("frame") + 1;; ++n) {
        p.SetInt("frame", n);
        p.SetInt("double", 2 * n);
        p.SetFloat("half", static_cast<float>(n) * 0.5f);
        p.SetIntList("list", {n, n + 1, n + 2});
        p.SetString("text", "frame " + std::to_string(n));
        p.Commit();
        if (p.HasPendingChanges()) continue; // goes with the next frame's commit
        // A number is sent only after its commit went through, so the file must hold at least
        // every frame the parent reads. Pipe writes this small are atomic, so a kill cannot leave
        // half a number.
        if (::write(out, &n, sizeof n) != sizeof n) ::_exit(1);
    }
}

TEST(PrefsCrash, AKilledProcessKeepsEveryCommittedFrame) {
    TempDir dir;
    int32_t lastFrame = 0;
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(0, ::pipe(fds));
        pid_t pid = ::fork();
        if (pid == 0) {
            ::close(fds[0]);
            PlayUntilKilled(dir.path, fds[1]);
        }
        ::close(fds[1]);
        // The distance grows each round, from 200 frames in round 0 to 588 in round 4, so the
        // kills land at different points of the fold cycle.
        const int32_t killAfter = lastFrame + 200 + round * 97;
        // The parent has closed its own write end, so read returns 0 once the child is dead and
        // both loops end. Numbers still in the pipe outlive the kill, hence the second loop.
        int32_t n = 0, last = lastFrame;
        while (last < killAfter && ::read(fds[0], &n, sizeof n) == sizeof n) last = n;
        ::kill(pid, SIGKILL);
        while (::read(fds[0], &n, sizeof n) == sizeof n) last = n; // reported before the kill
        ::close(fds[0]);
        int status = 0;
        ::waitpid(pid, &status, 0);
        // A child that left by itself, for example through a failed pipe write, would not have
        // tested a kill.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        ASSERT_GE(last, killAfter);

        {
            Raw raw(dir.File());
            ASSERT_EQ("ok", raw.One("PRAGMA integrity_check"));
            int32_t frame = std::stoi(raw.One("SELECT value FROM prefs WHERE key = 'frame'"));
            // The file may be ahead of the pipe: a kill between the commit and the write leaves
            // frame 251 saved with 250 as the last one reported.
            EXPECT_GE(frame, last);
            EXPECT_EQ(std::to_string(2 * frame), raw.One("SELECT value FROM prefs WHERE key = 'double'"));
            // Frame 7 gives 7 / 2 = 3 and ".5", so "3.5"; frame 8 gives "4.0". Like the other
            // keys, it must belong to the same frame, or a commit was torn.
            EXPECT_EQ(std::to_string(frame / 2) + (frame % 2 ? ".5" : ".0"),
                      raw.One("SELECT value FROM prefs WHERE key = 'half'"));
            EXPECT_EQ(EncodeIntList({frame, frame + 1, frame + 2}),
                      raw.One("SELECT value FROM prefs WHERE key = 'list'"));
            EXPECT_EQ("frame " + std::to_string(frame),
                      raw.One("SELECT value FROM prefs WHERE key = 'text'"));
            lastFrame = frame;
        }
        Prefs p;
        ASSERT_TRUE(p.Open(dir.path));
        EXPECT_EQ(lastFrame, p.GetInt("frame"));
        EXPECT_EQ(static_cast<float>(lastFrame) * 0.5f, p.GetFloat("half"));
    }
}

// ---------------------------------------------------------------------------------------------------

class PrefsCheckpointTest : public ::testing::Test {
  protected:
    TempDir dir;
    // Gives 0 for a file that does not exist, such as a WAL not yet created, instead of throwing.
    uintmax_t Size(const char* name) {
        std::error_code ec;
        auto size = fs::file_size(dir.path / name, ec);
        return ec ? 0 : size;
    }
    static void Frames(Prefs& p, int from, int count) {
        for (int n = from; n < from + count; ++n) {
            p.SetInt("frame", n);
            p.SetIntList("list", {n, n});
            p.Commit();
        }
    }
};

TEST_F(PrefsCheckpointTest, FoldingFromAnotherThreadStopsTheWalGrowing) {
    Prefs p;
    p.SetAutoCheckpointPages(0);
    ASSERT_TRUE(p.Open(dir.path));
    Frames(p, 0, 300);
    // Each of the 300 commits appends at least one page plus a frame header, hence more than 300 *
    // 4096 = 1228800 bytes.
    const auto walBefore = Size("prefs.sqlite3-wal");
    EXPECT_GT(walBefore, 300u * 4096); // nothing folds it on its own
    // Joined at once, so the fold is complete before the sizes are read.
    std::thread([&] { p.Checkpoint(); }).join();
    EXPECT_GE(Size("prefs.sqlite3"), 3u * 4096); // the table reached the main file
    Frames(p, 300, 300);
    EXPECT_LE(Size("prefs.sqlite3-wal"), walBefore); // written over from the start, not appended
    // SQLite removes the WAL when the last connection closes, so the check for its absence has to
    // come after this.
    p.Close();
    EXPECT_FALSE(fs::exists(dir.path / "prefs.sqlite3-wal"));
    Prefs again;
    ASSERT_TRUE(again.Open(dir.path));
    EXPECT_EQ(599, again.GetInt("frame"));
}

TEST_F(PrefsCheckpointTest, CommitsGoOnWhileAWorkerFolds) {
    LogCapture log;
    Prefs p;
    p.SetAutoCheckpointPages(0);
    ASSERT_TRUE(p.Open(dir.path));
    std::atomic<bool> done{false};
    std::thread worker([&] {
        while (!done) p.Checkpoint();
    });
    // A fold may hold a lock for microseconds at the wrong moment (a commit then goes with the next
    // frame), but it must not block commits as a rule.
    int deferred = 0;
    for (int n = 0; n < 2000; ++n) {
        p.SetInt("frame", n);
        p.Commit();
        deferred += p.HasPendingChanges();
    }
    // Must be set before the join, or the worker would fold forever.
    done = true;
    worker.join();
    EXPECT_LT(deferred, 20);
    // Frame 1999 may itself have been deferred; with the worker gone, no fold can hold it back
    // now.
    p.Commit();
    EXPECT_EQ(0, log.Count(LogLevel::Error));
    EXPECT_EQ("1999", Raw(dir.File()).One("SELECT value FROM prefs WHERE key = 'frame'"));
}

TEST_F(PrefsCheckpointTest, TheWalStaysBoundedUnderBackToBackCommits) {
    Prefs p;
    p.SetAutoCheckpointPages(64);
    ASSERT_TRUE(p.Open(dir.path));
    uintmax_t largest = 0;
    for (int n = 0; n < 5000; ++n) {
        // One commit at a time, so the WAL is measured after each and a brief peak is not missed.
        Frames(p, n, 1);
        largest = std::max(largest, Size("prefs.sqlite3-wal"));
    }
    // Unfolded, 5000 commits would leave a WAL of over 20 MB.
    EXPECT_LT(largest, 4u << 20);
    EXPECT_GE(Size("prefs.sqlite3"), 3u * 4096);
}

} // namespace
