// The script's tap through the real binary: as a script's first line it waits for the game scene
// to come up and its widget to be shown, then presses it as a finger would.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

int RunQuiver(const std::string& args, std::string& output) {
    std::string cmd = std::string(QUIVER_BINARY) + " " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return -1;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) output.append(buf, n);
    int status = pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class ScriptTap : public ::testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/quiver-tap-XXXXXX";
        dir = mkdtemp(tmpl);
    }
    void TearDown() override { fs::remove_all(dir); }
    int Run(const std::string& lines, std::string& out) {
        fs::path script = dir / "s.txt";
        std::ofstream(script) << lines;
        return RunQuiver("--headless --seed 3 --today 2026-12-22 --data-dir " + dir.string() + " --script " +
                             script.string(),
                         out);
    }
    fs::path dir;
};

TEST_F(ScriptTap, TheCampaignButtonCanBeTheFirstLine) {
    std::string out;
    ASSERT_EQ(Run("tap UIManager/mainPanel/modeCampainBtn\nframes 30\nexpect GameController.stateGame 1\n"
                  "expect ui.UIManager/mainPanel.shown false\n",
                  out),
              0)
        << out;
}

TEST_F(ScriptTap, AWidgetThatNeverComesFailsWithItsLine) {
    std::string out;
    EXPECT_EQ(Run("frames 2\ntap UIManager/mainPanel/noSuchBtn\n", out), 1);
    EXPECT_NE(out.find("line 2: tap UIManager/mainPanel/noSuchBtn: no such object (waited 600 frames)"),
              std::string::npos)
        << out;
}

} // namespace
