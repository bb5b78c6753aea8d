// The store on a small file system: a nearly full disk must not cost the run's progress. Each case
// runs in a child that mounts its own tmpfs in a private mount namespace, so nothing stays mounted.
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>

#include <sys/resource.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <thread>

#include "engine/prefs/PrefsTestSupport.h"

using namespace engine;
using namespace prefs_test;

namespace {

// Empty when `dir` is now a tmpfs of `bytes`; "SKIP: ..." where mounting is not possible.
std::string MountSmallDisk(const fs::path& dir, size_t bytes) {
    auto skip = [](const char* what) {
        return std::string("SKIP: cannot ") + what + ": " + std::strerror(errno);
    };
    if (::unshare(CLONE_NEWNS) != 0) return skip("make a mount namespace");
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return skip("make mounts private");
    std::string options = "size=" + std::to_string(bytes) + ",mode=0700";
    if (::mount("quiver-test", dir.c_str(), "tmpfs", 0, options.c_str()) != 0) return skip("mount a tmpfs");
    return {};
}

uint64_t FreeBytes(const fs::path& dir) {
    struct statvfs st {};
    return ::statvfs(dir.c_str(), &st) == 0 ? static_cast<uint64_t>(st.f_bavail) * st.f_frsize : 0;
}

// Writes `file` until no more than `leave` bytes are free (0: until the disk refuses a single byte).
void Fill(const fs::path& file, uint64_t leave) {
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    static const std::string chunk(4096, 'x');
    while (FreeBytes(file.parent_path()) > leave)
        if (::write(fd, chunk.data(), chunk.size()) <= 0) break;
    if (leave == 0)
        while (::write(fd, chunk.data(), 1) == 1) {
        }
    ::close(fd);
}

// What a campaign level saves as it is played: every shot, every kill, and the level's end.
struct Play {
    int32_t level = 1, gold = 0, score = 0, best = 0, arrows = 0, kills = 0;
    std::vector<int32_t> bowLevel = std::vector<int32_t>(35, 0), day1 = std::vector<int32_t>(6, 0);

    void Level(Prefs& p, const std::function<void()>& afterCommit) {
        auto commit = [&] {
            p.Commit();
            afterCommit();
        };
        for (int kill = 0; kill < 20; ++kill) {
            for (int shot = 0; shot < 8; ++shot) {
                p.SetInt("ArrowShootedCount", ++arrows);
                p.SetFloat("TimeGift", static_cast<float>(arrows) * 0.25f);
                commit();
            }
            gold += 3;
            score += level;
            best = std::max(best, score);
            p.SetInt("Gold", gold);
            p.SetInt("MaxGold", gold);
            p.SetInt("CurScore", score);
            p.SetInt("BestScore", best);
            p.SetInt("EnemyCount", ++kills);
            commit();
        }
        ++level;
        bowLevel[static_cast<size_t>(level % 35)] = level % 7;
        day1[static_cast<size_t>(level % 6)] = level;
        p.SetInt("Level", level);
        p.SetIntList("BowLevel", bowLevel);
        p.SetIntList("Day1", day1);
        p.SetIntList("BowUnlocked", {0, 32, 33, level});
        commit();
    }

    std::string CheckSaved(const fs::path& dir) const {
        Checks check;
        Raw raw(dir / "prefs.sqlite3");
        auto value = [&](const char* key) {
            return raw.One(std::string("SELECT value FROM prefs WHERE key = '") + key + "'");
        };
        check(value("Level") == std::to_string(level), "Level " + value("Level"));
        check(value("Gold") == std::to_string(gold), "Gold " + value("Gold"));
        check(value("BestScore") == std::to_string(best), "BestScore " + value("BestScore"));
        check(value("ArrowShootedCount") == std::to_string(arrows), "ArrowShootedCount");
        check(value("BowLevel") == EncodeIntList(bowLevel), "BowLevel");
        check(value("Day1") == EncodeIntList(day1), "Day1");
        check(value("BowUnlocked") == EncodeIntList({0, 32, 33, level}), "BowUnlocked");
        check(raw.One("PRAGMA integrity_check") == "ok", "integrity");
        return check.failures;
    }
};

uintmax_t SizeOf(const fs::path& file) {
    std::error_code ec;
    auto size = fs::file_size(file, ec);
    return ec ? 0 : size;
}

class PrefsDiskFullTest : public ::testing::Test {
  protected:
    TempDir dir;
};

TEST_F(PrefsDiskFullTest, TenLevelsOfProgressAreSavedWithOneMegabyteFree) {
    EXPECT_CHILD_OK(InChild([&] {
        if (std::string why = MountSmallDisk(dir.path, 4 << 20); !why.empty()) return why;
        Fill(dir.path / "filler", 1 << 20);
        Checks check;
        LogCapture log;
        Play play;
        uintmax_t largestWal = 0;
        int deferred = 0;
        {
            Prefs p;
            if (!p.Open(dir.path)) return std::string("open failed");
            for (int level = 0; level < 10; ++level)
                play.Level(p, [&] {
                    deferred += p.HasPendingChanges();
                    largestWal = std::max(largestWal, SizeOf(dir.path / "prefs.sqlite3-wal"));
                });
            check(!p.HasPendingChanges(), "the last level's end is pending");
        }
        check(log.Count(LogLevel::Error) == 0,
              "errors logged: " + std::to_string(log.Count(LogLevel::Error)));
        // A fold may hold a lock at the wrong moment; such a commit goes with the next frame.
        check(deferred < 20, "commits deferred: " + std::to_string(deferred));
        check(largestWal < 600u << 10, "the WAL grew to " + std::to_string(largestWal) + " bytes");
        return check.failures + play.CheckSaved(dir.path);
    }));
}

// With no folds of its own, the WAL fills the disk; a commit that then fails makes room by folding
// the WAL and goes through on its second try.
TEST_F(PrefsDiskFullTest, ACommitThatFindsTheDiskFullFoldsTheWalAndSucceeds) {
    EXPECT_CHILD_OK(InChild([&] {
        if (std::string why = MountSmallDisk(dir.path, 2 << 20); !why.empty()) return why;
        Checks check;
        LogCapture log;
        Play play;
        int deferred = 0;
        {
            Prefs p;
            p.SetAutoCheckpointPages(0);
            if (!p.Open(dir.path)) return std::string("open failed");
            play.Level(p, [] {});
            p.Checkpoint(); // the main file holds every page, as after any earlier fold
            play.Level(p, [] {});
            Fill(dir.path / "filler", 0); // the WAL holds what the level wrote; not a byte more is free
            for (int level = 2; level < 10; ++level)
                play.Level(p, [&] { deferred += p.HasPendingChanges(); });
        }
        check(log.Count(LogLevel::Error) == 0,
              "errors logged: " + std::to_string(log.Count(LogLevel::Error)));
        check(deferred == 0, "commits deferred: " + std::to_string(deferred));
        return check.failures + play.CheckSaved(dir.path);
    }));
}

TEST_F(PrefsDiskFullTest, ACommitThatCannotBeWrittenIsSavedOnceSpaceReturns) {
    EXPECT_CHILD_OK(InChild([&] {
        if (std::string why = MountSmallDisk(dir.path, 1 << 20); !why.empty()) return why;
        Checks check;
        {
            Prefs p;
            if (!p.Open(dir.path)) return std::string("open failed");
            p.SetInt("Gold", 10);
            p.Commit();
        } // closing folds and removes the WAL: there is nothing left to fold
        LogCapture log;
        Prefs p;
        if (!p.Open(dir.path)) return std::string("reopen failed");
        Fill(dir.path / "filler", 0);
        for (int frame = 1; frame <= 100; ++frame) {
            p.SetInt("Gold", 10 + frame);
            p.SetIntList("BowUnlocked", {0, 32, 33, frame});
            p.Commit();
        }
        check(p.HasPendingChanges(), "changes still pending");
        check(log.Count(LogLevel::Error) == 1,
              "errors logged: " + std::to_string(log.Count(LogLevel::Error)));
        check(Raw(dir.File()).One("SELECT value FROM prefs WHERE key = 'Gold'") == "10",
              "nothing written yet");

        fs::remove(dir.path / "filler"); // space again: the next frame's commit saves it all
        p.Commit();
        check(!p.HasPendingChanges(), "saved once there is space");
        check(log.Mentions("saving works again"), "recovery logged");
        Raw raw(dir.File());
        check(raw.One("SELECT value FROM prefs WHERE key = 'Gold'") == "110", "Gold after space returned");
        check(raw.One("SELECT value FROM prefs WHERE key = 'BowUnlocked'") == "[0,32,33,100]", "list");
        return check.failures;
    }));
}

// A launch after a clean exit (no -shm left) on a disk with not a byte free cannot open the file
// for writing; once space returns, the session's progress is saved, not lost with the session.
TEST_F(PrefsDiskFullTest, ALaunchOnAFullDiskSavesTheSessionOnceSpaceReturns) {
    EXPECT_CHILD_OK(InChild([&] {
        if (std::string why = MountSmallDisk(dir.path, 512 << 10); !why.empty()) return why;
        Checks check;
        Play play;
        {
            Prefs p;
            p.SetFoldOnCommit(true); // as headless runs do: the WAL stays small on a small disk
            if (!p.Open(dir.path)) return std::string("open failed");
            play.Level(p, [] {});
        }
        const Play before = play;
        const std::string bytesBefore = ReadBytes(dir.File());
        check(!fs::exists(dir.path / "prefs.sqlite3-shm"), "a clean exit leaves no -shm");
        Fill(dir.path / "filler", 0);
        LogCapture log;
        Prefs p;
        p.SetFoldOnCommit(true);
        check(!p.Open(dir.path), "Open reports that nothing is saved yet");
        check(p.GetInt("Level") == before.level, "the saved level is read");
        for (int level = 0; level < 3; ++level) play.Level(p, [] {});
        check(ReadBytes(dir.File()) == bytesBefore, "the file is as the last run left it");

        fs::remove(dir.path / "filler");
        // Frames go on; within about a second one of their commits finds the file writable.
        for (int frame = 0; frame < 200 && !p.IsPersistent(); ++frame) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            p.SetInt("Frame", frame);
            p.Commit();
        }
        check(p.IsPersistent(), "the file was opened once space returned");
        check(!p.HasPendingChanges(), "nothing left pending");
        check(log.Mentions("can be written again"), "the recovery is logged");
        check(log.Count(LogLevel::Error) == 1, "errors logged: " + std::to_string(log.Count(LogLevel::Error)));
        return check.failures + play.CheckSaved(dir.path);
    }));
}

// ulimit -f: a write past the limit fails with EFBIG (SIGXFSZ ignored, as the game does). Folded
// at the same WAL size as in a window, headless play stays under a 200 KiB limit; a commit that
// meets it anyway is treated as a full disk.
TEST_F(PrefsDiskFullTest, AFileSizeLimitIsAFullDiskAndBackToBackCommitsStayUnderIt) {
    EXPECT_CHILD_OK(InChild([&] {
        Checks check;
        const rlim_t limit = 200 << 10;
        struct rlimit lim {
            limit, limit
        };
        if (::setrlimit(RLIMIT_FSIZE, &lim) != 0) return std::string("SKIP: cannot limit file sizes");
        std::signal(SIGXFSZ, SIG_IGN);
        LogCapture log;
        Play play;
        uintmax_t largestWal = 0;
        {
            Prefs p;
            p.SetFoldOnCommit(true);
            if (!p.Open(dir.path)) return std::string("open failed");
            for (int level = 0; level < 20; ++level)
                play.Level(p, [&] { largestWal = std::max(largestWal, SizeOf(dir.path / "prefs.sqlite3-wal")); });
            check(!p.HasPendingChanges(), "the last level's end is pending");
        }
        check(log.Count(LogLevel::Error) == 0, "errors logged: " + std::to_string(log.Count(LogLevel::Error)));
        check(largestWal < limit, "the WAL grew to " + std::to_string(largestWal) + " bytes");
        return check.failures + play.CheckSaved(dir.path);
    }));
}

} // namespace
