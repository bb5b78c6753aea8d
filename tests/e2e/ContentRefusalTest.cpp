// The real binary refusing a damaged content file: it stops with status 1 naming the file, having
// let go of what it made (fonts, the store, the world), so that under scripts/sanitize the leak
// checker finds nothing. The child reads a damaged copy of the content (QUIVER_CONTENT_DIR).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/core/FileFixtures.h"

using namespace file_fixtures;

namespace {

// Runs the binary with `file` in a copy of the content's data replaced by `text`; its output.
std::string RunWithDamagedContent(const TempDir& dir, const std::string& file, const std::string& text) {
    const fs::path content = dir.path / "content";
    fs::copy(fs::path(QUIVER_SOURCE_DIR) / "assets", content, fs::copy_options::recursive);
    WriteBytes(content / "data" / file, text);
    const fs::path log = dir.path / "run.log";
    pid_t pid = ::fork();
    if (pid == 0) {
        int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(fd, 1);
        ::dup2(fd, 2);
        ::setenv("QUIVER_CONTENT_DIR", content.c_str(), 1);
        const std::string dataDir = (dir.path / "saves").string();
        ::execl(QUIVER_BINARY, QUIVER_BINARY, "--headless", "--frames", "30", "--data-dir", dataDir.c_str(),
                static_cast<char*>(nullptr));
        ::_exit(121);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    std::string out = ReadBytes(log);
    return out + "\nexit " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status));
}

} // namespace

TEST(ContentRefusal, ADamagedFileStopsStartUpNamingItAndLeavesNothingBehind) {
    const struct {
        const char* file;
        const char* text;
    } cases[] = {{"bows.json", "{"}, {"languages.json", "[]"}, {"outfits.json", "{\"outfits\": 5}"},
                 {"missions.json", "{\"firstWeek\": []}"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        TempDir dir;
        std::string out = RunWithDamagedContent(dir, c.file, c.text);
        EXPECT_NE(out.find("exit 1"), std::string::npos) << out;
        EXPECT_NE(out.find(std::string("data/") + c.file), std::string::npos) << out;
        EXPECT_EQ(out.find("LeakSanitizer"), std::string::npos) << out;
    }
}
