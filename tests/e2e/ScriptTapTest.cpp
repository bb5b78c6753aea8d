// The script's tap through the real binary: as a script's first line it waits for the game scene
#include "e2e/QuiverProcess.h"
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

using quiver_process::RunQuiver;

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
