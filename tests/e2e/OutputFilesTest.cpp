/*
 * Runs the real binary on short scripts whose second line writes a screenshot or a state dump,
 * then checks what is left on disk. Each case works in its own temporary directory, which holds
 * the script, the data directory and usually the target, so a listing of names also shows any
 * stray file left beside the target. The cases cover replacing a file, refusing special targets,
 * running out of space, and the permission bits of the result.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "e2e/QuiverProcess.h"
#include "engine/core/FileFixtures.h"

using namespace file_fixtures;

namespace {

const char* const kVerbs[] = {"screenshot", "dump"};

// Runs `verb target` as the second line of a script.
quiver_process::Result WriteWithScript(const TempDir& dir, const std::string& verb, const fs::path& target) {
    // The script stays in the temporary directory even when the target is elsewhere, so on the
    // full disk only the verb's own write can fail.
    fs::path script = dir.path / "script.txt";
    WriteBytes(script, "frames 1\n" + verb + " " + target.string() + "\nframes 1\n");
    return quiver_process::Run("--headless --data-dir " + (dir.path / "data").string() + " --script " +
                               script.string());
}

// umask can only be read by setting it, so the mask is briefly 0 for the whole process and must be
// put back at once.
mode_t CurrentUmask() {
    mode_t m = ::umask(0);
    ::umask(m);
    return m;
}

} // namespace

TEST(OutputFiles, ReplaceARegularFileWhole) {
    for (const char* verb : kVerbs) {
        SCOPED_TRACE(verb);
        TempDir dir;
        fs::path target = dir.path / "out";
        WriteBytes(target, std::string(100000, 'o'));
        auto r = WriteWithScript(dir, verb, target);
        ASSERT_EQ(r.exitCode, 0) << r.output;
        std::string bytes = ReadBytes(target);
        if (std::string(verb) == "screenshot")
            EXPECT_EQ(bytes.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
        else
            EXPECT_EQ(bytes.substr(0, 1), "{");
        EXPECT_EQ(Names(dir.path), (std::set<std::string>{"out", "script.txt", "data"}));
    }
}

TEST(OutputFiles, ATargetThatIsNotARegularFileFailsTheLineAndStaysAsItWas) {
    for (const char* verb : kVerbs) {
        for (Occupant o : {Occupant::Fifo, Occupant::Device, Occupant::Directory, Occupant::Symlink}) {
            SCOPED_TRACE(std::string(verb) + " onto " + Name(o));
            TempDir dir;
            fs::path target = dir.path / "out";
            // A kind that cannot be made here is passed over with continue, because GTEST_SKIP
            // would return and drop the remaining combinations.
            if (std::string why = Make(o, target); !why.empty()) {
                std::printf("skipped: %s\n", why.c_str());
                continue;
            }
            auto r = WriteWithScript(dir, verb, target);
            EXPECT_EQ(r.exitCode, 1) << r.output;
            EXPECT_NE(r.output.find("line 2: refusing to write " + target.string()), std::string::npos)
                << r.output;
            EXPECT_TRUE(Intact(o, target));
            std::set<std::string> names{"out", "script.txt", "data"};
            // The symlink case has a second file, out.real, which must still be there too.
            if (o == Occupant::Symlink) names.insert("out.real");
            EXPECT_EQ(Names(dir.path), names);
        }
    }
}

TEST(OutputFiles, AFullDiskFailsTheLineAndLeavesNoPartialFile) {
    TempDir dir;
    FullDisk disk(dir.path / "disk");
    if (!disk.skip.empty()) GTEST_SKIP() << disk.skip;
    // old.txt exists and new.out does not, so an unchanged listing proves that neither a new
    // target nor a temporary file stays behind.
    std::set<std::string> before = Names(disk.path);
    for (const char* verb : kVerbs) {
        for (const char* name : {"old.txt", "new.out"}) {
            SCOPED_TRACE(std::string(verb) + " to " + name);
            auto r = WriteWithScript(dir, verb, disk.path / name);
            EXPECT_EQ(r.exitCode, 1) << r.output;
            EXPECT_NE(r.output.find("line 2: cannot write " + (disk.path / name).string() +
                                    ": No space left on device"),
                      std::string::npos)
                << r.output;
            EXPECT_EQ(ReadBytes(disk.path / "old.txt"), "old bytes");
            EXPECT_EQ(Names(disk.path), before);
        }
    }
}

// A dump or screenshot over a hard-linked private file stays private; a new one in the data
// directory is made private, one elsewhere takes the umask.
TEST(OutputFiles, KeepTheModeOfWhatTheyReplaceAndArePrivateWhenNewInTheDataDirectory) {
    for (const char* verb : kVerbs) {
        SCOPED_TRACE(verb);
        TempDir dir;
        fs::create_directories(dir.path / "data");
        const fs::path linked = dir.path / "linked", inData = dir.path / "data" / "end", elsewhere = dir.path / "new";
        WriteBytes(linked, "old");
        ::chmod(linked.c_str(), 0600);
        ASSERT_EQ(::link(linked.c_str(), (dir.path / "second-name").c_str()), 0);
        for (const fs::path& target : {linked, inData, elsewhere})
            ASSERT_EQ(WriteWithScript(dir, verb, target).exitCode, 0) << target;
        struct stat st {};
        // Keeps only the permission bits; a missing file gives 0, which fails the 0600 checks.
        auto mode = [&](const fs::path& p) { return ::stat(p.c_str(), &st) == 0 ? st.st_mode & 07777 : 0u; };
        EXPECT_EQ(mode(linked), 0600u);
        EXPECT_EQ(mode(inData), 0600u);
        // The launched game inherits this process's umask: with 022, 0666 becomes 0644.
        EXPECT_EQ(mode(elsewhere), 0666u & ~CurrentUmask());
    }
}
