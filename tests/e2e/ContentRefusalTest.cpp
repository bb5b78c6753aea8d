// The real binary refusing a damaged content file: it stops with status 1 naming the file, having
// let go of what it made (fonts, the store, the world), so that under scripts/sanitize the leak
// checker finds nothing. The damaged copy is bound over the assets in a private mount namespace of
// the child alone; where mounting is not allowed the case is skipped.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/core/FileFixtures.h"

using namespace file_fixtures;

namespace {

// Runs the binary with `file` in assets/data replaced by `text`; its output, or "SKIP: ..." first.
std::string RunWithDamagedContent(const TempDir& dir, const std::string& file, const std::string& text) {
    const fs::path data = fs::path(QUIVER_ASSET_DIR) / "data", copy = dir.path / "data";
    fs::copy(data, copy, fs::copy_options::recursive);
    WriteBytes(copy / file, text);
    const fs::path log = dir.path / "run.log";
    pid_t pid = ::fork();
    if (pid == 0) {
        int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        auto skip = [&](const char* what) {
            std::string line = std::string("SKIP: cannot ") + what + ": " + std::strerror(errno) + "\n";
            ssize_t ignored = ::write(fd, line.data(), line.size());
            (void)ignored;
            ::_exit(0);
        };
        if (::unshare(CLONE_NEWNS) != 0) skip("make a mount namespace");
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) skip("make mounts private");
        if (::mount(copy.c_str(), data.c_str(), nullptr, MS_BIND, nullptr) != 0) skip("bind the damaged copy");
        ::dup2(fd, 1);
        ::dup2(fd, 2);
        const std::string dataDir = (dir.path / "saves").string();
        ::execl(QUIVER_BINARY, QUIVER_BINARY, "--headless", "--frames", "30", "--data-dir", dataDir.c_str(),
                static_cast<char*>(nullptr));
        ::_exit(121);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    std::string out = ReadBytes(log);
    if (out.rfind("SKIP", 0) == 0) return out;
    return out + "\nexit " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status));
}

} // namespace

TEST(ContentRefusal, ADamagedFileStopsStartUpNamingItAndLeavesNothingBehind) {
    const struct {
        const char* file;
        const char* text;
    } cases[] = {{"bows.json", "{"}, {"languages.json", "[]"}, {"outfits.json", "{\"outfits\": 5}"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        TempDir dir;
        std::string out = RunWithDamagedContent(dir, c.file, c.text);
        if (out.rfind("SKIP", 0) == 0) GTEST_SKIP() << out;
        EXPECT_NE(out.find("exit 1"), std::string::npos) << out;
        EXPECT_NE(out.find(std::string("data/") + c.file), std::string::npos) << out;
        EXPECT_EQ(out.find("LeakSanitizer"), std::string::npos) << out;
    }
}
