/*
 * Checks how opening the store copes when its directory path, or a name it uses inside that
 * directory, is already taken by the wrong kind of thing. The first test calls Open in the test
 * process and then looks at the mode bits. The second forks for each pairing of suffix and
 * occupant: the child gathers its failures as text and sends them through a pipe, and the parent
 * judges the text, the exit status and the occupant itself.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/FileFixtures.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"

using namespace file_fixtures;

TEST(PrefsOpenPath, AFileWhereTheDirectoryShouldBeKeepsItsMode) {
    TempDir dir;
    fs::path file = dir.path / "progress";
    WriteBytes(file, "mine");
    ::chmod(file.c_str(), 0644);
    // The second path lies beneath a regular file, so no directory can be created there either.
    for (const fs::path& want : {file, file / "sub"}) {
        engine::Prefs prefs;
        EXPECT_FALSE(prefs.Open(want)) << want;
        struct stat st {};
        ASSERT_EQ(::stat(file.c_str(), &st), 0);
        // The mask drops the file type bits and keeps the permission, set-id and sticky bits.
        EXPECT_EQ(st.st_mode & 07777, 0644u) << want;
    }
}

// Something that is not a file where the store or its companions go: refused before SQLite opens
// it (a FIFO would block start-up for good), named in the log, left as it was; play goes on from
// memory. Each case runs in a child with an alarm, so a hang fails instead of stopping the tests.
TEST(PrefsOpenPath, SomethingThatIsNotAFileWhereTheStoreGoesIsRefusedUnopened) {
    const char* suffixes[] = {"", "-wal", "-shm", "-journal"};
    const Occupant occupants[] = {Occupant::Fifo, Occupant::Directory, Occupant::Symlink, Occupant::Device};
    for (const char* suffix : suffixes) {
        for (Occupant occupant : occupants) {
            TempDir dir;
            const fs::path at = dir.path / (std::string("prefs.sqlite3") + suffix);
            if (std::string why = Make(occupant, at); !why.empty()) {
                std::printf("skipped %s: %s\n", Name(occupant), why.c_str());
                continue;
            }
            std::string report;
            int fds[2];
            ASSERT_EQ(::pipe(fds), 0);
            pid_t pid = ::fork();
            if (pid == 0) {
                ::close(fds[0]);
                ::alarm(10);
                std::vector<std::string> lines;
                // The sink writes into lines by reference, so lines is declared before the store
                // and outlives it, and messages logged while the store is destroyed are still
                // caught.
                engine::SetLogSink([&](engine::LogLevel, std::string_view m) { lines.emplace_back(m); });
                std::string failures;
                {
                    engine::Prefs prefs;
                    if (prefs.Open(dir.path)) failures += "opened\n";
                    prefs.SetInt("Gold", 5);
                    prefs.Commit();
                    if (prefs.GetInt("Gold") != 5) failures += "memory lost the change\n";
                }
                bool named = false;
                for (const std::string& l : lines) named = named || l.find(at.string()) != std::string::npos;
                if (!named) failures += "no log line names " + at.string() + "\n";
                ssize_t ignored = ::write(fds[1], failures.data(), failures.size());
                (void)ignored;
                ::_exit(0);
            }
            ::close(fds[1]);
            char buf[512];
            // Reading ends when no write end is open, which is why the parent closes its own
            // first. A child killed by the alarm also ends it, with an empty report, so the exit
            // status has to be checked too.
            for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) report.append(buf, static_cast<size_t>(n));
            ::close(fds[0]);
            int status = 0;
            ::waitpid(pid, &status, 0);
            const std::string what = std::string(Name(occupant)) + " at prefs.sqlite3" + suffix;
            EXPECT_TRUE(WIFEXITED(status)) << what << ": hung or died (signal " << WTERMSIG(status) << ")";
            EXPECT_EQ(report, "") << what;
            EXPECT_TRUE(Intact(occupant, at)) << what;
        }
    }
}
