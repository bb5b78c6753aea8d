/*
 * Tries the atomic file writer, the directory maker and the file lock on the real file system,
 * with each test working in a temporary directory of its own. The pattern is to set up what stands
 * at the path, make the call, then compare the result, the error text, the bytes, the modes and
 * the names left in the directory. Modes depend on the process-wide umask, so tests that check
 * exact modes fix it first. A setup that the system refuses, such as a device node or a mount, is
 * skipped rather than failed.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include <sys/stat.h>

#include "engine/core/FileFixtures.h"
#include "engine/core/FileLock.h"
#include "engine/core/SafeFile.h"

using namespace file_fixtures;
using engine::MakeDirResult;
using engine::WriteFileAtomic;

namespace {

// Follows symbolic links, so a link gives its target's mode. The -1 for a path that cannot be read
// equals no real mode, so a missing file fails the comparison.
int ModeOf(const fs::path& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 07777) : -1;
}

// Sets the umask for a scope. It belongs to the whole process, so the destructor puts the old one
// back even when an ASSERT leaves the test early.
struct Umask {
    mode_t old;
    explicit Umask(mode_t m) : old(::umask(m)) {}
    ~Umask() { ::umask(old); }
};

} // namespace

TEST(WriteFileAtomic, ReplacesARegularFileWithTheNewBytesAndLeavesNothingElse) {
    TempDir dir;
    fs::path target = dir.path / "state.json";
    // The old content is far longer than the new three bytes, so overwriting without truncating
    // would leave a tail of 'o' behind.
    WriteBytes(target, std::string(10000, 'o'));
    // A second name for the old file: a rename leaves it whole, writing in place would not.
    ASSERT_EQ(::link(target.c_str(), (dir.path / "old-link").c_str()), 0);
    std::string error;
    ASSERT_TRUE(WriteFileAtomic(target, "new", &error)) << error;
    EXPECT_EQ(ReadBytes(target), "new");
    EXPECT_EQ(ReadBytes(dir.path / "old-link"), std::string(10000, 'o'));
    EXPECT_EQ(Names(dir.path), (std::set<std::string>{"state.json", "old-link"}));
}

TEST(WriteFileAtomic, NewFilesGetTheModeLessTheUmask) {
    TempDir dir;
    // Takes the write bits from group and others, whatever umask the tests were started with. The
    // 0600 asked for below has none of those bits and comes through whole.
    Umask mask(022);
    std::string error;
    ASSERT_TRUE(WriteFileAtomic(dir.path / "shot.png", "png", &error)) << error;
    EXPECT_EQ(ModeOf(dir.path / "shot.png"), 0644);
    ASSERT_TRUE(WriteFileAtomic(dir.path / "cache", "c", &error, 0600)) << error;
    EXPECT_EQ(ModeOf(dir.path / "cache"), 0600);
}

// A file written over keeps its mode, also when another name links to the old one (a private
// 0600 file must not come back 0644); a new file takes the umask, or 0600 in the private directory.
TEST(WriteFileAtomic, AReplacedFileKeepsItsModeAndANewOneInThePrivateDirectoryIsPrivate) {
    // An existing file's mode wins over the private directory: 0604 stays 0604 there, while a new
    // file gets 0600 instead of 0644.
    const struct {
        const char* name;
        int oldMode; // -1: no file there before
        bool hardLinked, inPrivate;
        int want;
    } cases[] = {
        {"hard-linked 0600 file", 0600, true, false, 0600},
        {"0600 file", 0600, false, false, 0600},
        {"0640 file", 0640, false, true, 0640},
        {"0604 file in the private directory", 0604, false, true, 0604},
        {"new file", -1, false, false, 0644},
        {"new file in the private directory", -1, false, true, 0600},
    };
    Umask mask(022);
    for (const auto& c : cases) {
        TempDir dir;
        // The file lies one level below the directory that is made private, so the rule has to
        // reach into subdirectories.
        const fs::path target = dir.path / "sub" / "end.json";
        fs::create_directories(target.parent_path());
        if (c.oldMode >= 0) {
            // WriteBytes creates the file with whatever mode the umask leaves, so the chmod that
            // follows sets the exact one.
            WriteBytes(target, "old");
            ::chmod(target.c_str(), static_cast<mode_t>(c.oldMode));
            if (c.hardLinked) {
                ASSERT_EQ(::link(target.c_str(), (dir.path / "other-name").c_str()), 0);
            }
        }
        engine::SetPrivateDirectory(c.inPrivate ? dir.path : fs::path());
        std::string error;
        ASSERT_TRUE(WriteFileAtomic(target, "new", &error)) << c.name << ": " << error;
        EXPECT_EQ(ModeOf(target), c.want) << c.name;
        EXPECT_EQ(ReadBytes(target), "new") << c.name;
        // The setting outlives this round, so it is cleared for the rounds and tests that follow.
        engine::SetPrivateDirectory({});
    }
}

TEST(WriteFileAtomic, RefusesWhatIsNotARegularFileAndLeavesItAsItWas) {
    for (Occupant o : {Occupant::Fifo, Occupant::Device, Occupant::Directory, Occupant::Symlink}) {
        SCOPED_TRACE(Name(o));
        TempDir dir;
        fs::path target = dir.path / "out";
        if (std::string why = Make(o, target); !why.empty()) {
            std::printf("skipped: %s\n", why.c_str());
            continue;
        }
        // Taken after Make, because the symbolic link case also creates the file it points to,
        // "out.real".
        std::set<std::string> before = Names(dir.path);
        std::string error;
        EXPECT_FALSE(WriteFileAtomic(target, "bytes", &error));
        EXPECT_NE(error.find(target.string() + ": it is not a regular file"), std::string::npos) << error;
        // For the link this also reads the file behind it, which shows that the write did not go
        // through.
        EXPECT_TRUE(Intact(o, target));
        EXPECT_EQ(Names(dir.path), before);
    }
}

TEST(WriteFileAtomic, AFullDiskFailsAndLeavesTheOldFile) {
    TempDir dir;
    // Declared after the temporary directory and so destroyed before it: the disk is unmounted by
    // the time the tree is removed.
    FullDisk disk(dir.path / "disk");
    if (!disk.skip.empty()) GTEST_SKIP() << disk.skip;
    std::set<std::string> before = Names(disk.path);
    // One name replaces a file and the other creates one. Neither write can fit, since the disk
    // was filled to the last byte.
    for (const char* name : {"old.txt", "new.txt"}) {
        std::string error;
        EXPECT_FALSE(WriteFileAtomic(disk.path / name, std::string(20000, 'x'), &error)) << name;
        EXPECT_NE(error.find("No space left on device"), std::string::npos) << error;
    }
    EXPECT_EQ(ReadBytes(disk.path / "old.txt"), "old bytes");
    EXPECT_EQ(Names(disk.path), before);
}

TEST(WriteFileAtomic, AReadOnlyOrMissingDirectoryFailsWithTheReason) {
    TempDir dir;
    fs::path ro = dir.path / "ro";
    ASSERT_EQ(::mkdir(ro.c_str(), 0555), 0);
    ::chmod(dir.path.c_str(), 0755); // so that nobody can reach it
    // Root would pass the permission check, so the body may run in a forked child. A gtest failure
    // recorded there would never reach this process, hence the failures are gathered in a string
    // and handed back.
    std::string report = AsUnprivileged([&] {
        std::string error, failures;
        if (WriteFileAtomic(ro / "shot.png", "png", &error)) failures += "wrote into a read-only directory\n";
        if (error.find("Permission denied") == std::string::npos) failures += "reason: " + error + "\n";
        if (!fs::is_empty(ro)) failures += "left something in the directory\n";
        return failures;
    });
    if (report.rfind("SKIP", 0) == 0) GTEST_SKIP() << report;
    EXPECT_EQ(report, "");

    // The writer does not create missing parent directories; that is left to MakeDirectories.
    std::string error;
    EXPECT_FALSE(WriteFileAtomic(dir.path / "missing" / "shot.png", "png", &error));
    EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
}

TEST(MakeDirectories, MakesWhatIsMissingAndChangesNothingThatWasThere) {
    TempDir dir;
    Umask mask(077 | 0200); // would make 0500 directories if the mode were left to it
    fs::path kept = dir.path / "kept";
    // Under the mask set above, this mkdir yields 0755 & ~0277 = 0500, so the chmod after it is
    // needed to get 0755.
    ASSERT_EQ(::mkdir(kept.c_str(), 0755), 0);
    ::chmod(kept.c_str(), 0755);
    std::string error;
    // Just "a" and "b" are missing. If "a" came out as 0500, a user other than root could not
    // create "b" inside it.
    ASSERT_EQ(engine::MakeDirectories(kept / "a" / "b", 0700, &error), MakeDirResult::Ok) << error;
    EXPECT_EQ(ModeOf(kept), 0755);
    EXPECT_EQ(ModeOf(kept / "a"), 0700);
    EXPECT_EQ(ModeOf(kept / "a" / "b"), 0700);

    // The link's target is relative to the link's own directory. A link to a directory counts as
    // one, and the directory behind it keeps 0755 rather than being tightened to 0700.
    ASSERT_EQ(::symlink("kept", (dir.path / "link").c_str()), 0);
    EXPECT_EQ(engine::MakeDirectories(dir.path / "link", 0700, &error), MakeDirResult::Ok) << error;
    EXPECT_EQ(ModeOf(kept), 0755);
}

TEST(MakeDirectories, AFileInTheWayIsNamedAndKeepsItsMode) {
    TempDir dir;
    fs::path file = dir.path / "file";
    WriteBytes(file, "mine");
    ::chmod(file.c_str(), 0640);
    // The second path runs through the file, and the error must name the file in the way, not the
    // path that was asked for.
    for (const fs::path& want : {file, file / "sub"}) {
        std::string error;
        EXPECT_EQ(engine::MakeDirectories(want, 0700, &error), MakeDirResult::NotDirectory) << want;
        EXPECT_NE(error.find(file.string() + " is not a directory"), std::string::npos) << error;
        EXPECT_EQ(ModeOf(file), 0640);
        EXPECT_EQ(ReadBytes(file), "mine");
    }
}

TEST(FileLock, OneHolderAtATimeAndTheFileIsPrivate) {
    TempDir dir;
    fs::path file = dir.path / "quiver.lock";
    // With no bits masked, the 0600 has to come from the lock's own request.
    Umask mask(0);
    // Both holders live in one process, so the lock must tell them apart there too; classic POSIX
    // record locks would grant the second request.
    engine::FileLock first, second;
    std::string error;
    ASSERT_EQ(first.Acquire(file, &error), engine::FileLock::Result::Locked) << error;
    EXPECT_EQ(ModeOf(file), 0600);
    EXPECT_EQ(second.Acquire(file, &error), engine::FileLock::Result::Busy);
    first.Release();
    // The Busy answer left the second lock usable, so the same object can try again.
    EXPECT_EQ(second.Acquire(file, &error), engine::FileLock::Result::Locked) << error;
}

// Whatever stands in place of the lock file, the answer comes at once (a FIFO must not block),
// names what it is and leaves it as it was; a symbolic link is not followed.
TEST(FileLock, SomethingElseInPlaceOfTheLockFileIsRefusedAtOnceNamingIt) {
    const struct {
        Occupant occupant;
        const char* named;
    } cases[] = {{Occupant::Fifo, "is a FIFO"},
                 {Occupant::Directory, "is a directory"},
                 {Occupant::Symlink, "is a symbolic link"},
                 {Occupant::Device, "is a device"}};
    for (const auto& c : cases) {
        TempDir dir;
        fs::path file = dir.path / "quiver.lock";
        if (std::string why = Make(c.occupant, file); !why.empty()) {
            std::printf("skipped %s: %s\n", Name(c.occupant), why.c_str());
            continue;
        }
        engine::FileLock lock;
        std::string error;
        EXPECT_EQ(lock.Acquire(file, &error), engine::FileLock::Result::NotAFile) << Name(c.occupant);
        EXPECT_NE(error.find(file.string() + " " + c.named), std::string::npos) << error;
        // A refusal must not leave the object believing that it holds the lock.
        EXPECT_FALSE(lock.held());
        EXPECT_TRUE(Intact(c.occupant, file)) << Name(c.occupant);
    }
}
