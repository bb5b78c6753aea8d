/*
 * Loads short scripts from text and runs them against a clock that the test itself moves. LoadText
 * parses first, then RunFrames calls Advance until it returns false, with each true answer
 * standing for one more frame wanted. Errors are checked in both phases, since a bad line is
 * refused at load while a failing verb ends the run.
 */
#include <gtest/gtest.h>

#include "engine/automation/Script.h"

using engine::Script;
using engine::ScriptPause;

namespace {

// Runs the script against a fake frame clock, counting the frames it asked for.
int RunFrames(Script& s, std::vector<std::string>* ran = nullptr) {
    int frames = 0;
    // The clock is static and keeps its value between tests, so each run starts it from zero.
    engine::Time::unscaledTicks = 0;
    (void)ran;
    while (s.Advance()) {
        ++frames;
        engine::Time::unscaledTicks += engine::kTicksPerSecond / 60;
    }
    return frames;
}

} // namespace

TEST(Script, FramesAndWaitsCountExactFrames) {
    Script s;
    ASSERT_TRUE(s.LoadText("frames 3\n# a comment\n\nwait 1\nframes 0\nwait 0.5\n"));
    // The sum follows the script: 3 frames, then 60 for one second and 30 for half a second. The
    // comment, the blank line and "frames 0" add nothing.
    EXPECT_EQ(RunFrames(s), 3 + 60 + 30);
    EXPECT_FALSE(s.failed());
}

TEST(Script, LoadErrorsNameTheLine) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"frames 1\nfly 3\n", "script line 2: unknown command \"fly\""},
        {"frames\n", "script line 1: frames takes 1 argument, got 0"},
        {"frames 1 2\n", "script line 1: frames takes 1 argument, got 2"},
        {"\n\nframes -1\n", "script line 3: frames needs a whole number"},
        {"wait soon\n", "script line 1: wait needs a number of seconds"},
        {"expect \"a b\n", "script line 1: unterminated quote"},
    };
    for (auto& c : cases) {
        Script s;
        EXPECT_FALSE(s.LoadText(c.text)) << c.text;
        EXPECT_NE(s.error().find(c.error), std::string::npos) << s.error();
    }
}

TEST(Script, RunErrorStopsAtItsLine) {
    Script s;
    int ran = 0;
    // The verb reports failure by returning a non-empty string, which comes back behind the line
    // number in error().
    s.AddVerb("boom", {0, 0, nullptr, [&](const std::vector<std::string>&, ScriptPause&) -> std::string {
                           ++ran;
                           return "it broke";
                       }});
    ASSERT_TRUE(s.LoadText("frames 2\nboom\nframes 5\n"));
    EXPECT_EQ(RunFrames(s), 2);
    EXPECT_TRUE(s.failed());
    EXPECT_EQ(s.error(), "script line 2: it broke");
    EXPECT_EQ(ran, 1);
}

TEST(Script, QuotedArgumentsStayWhole) {
    std::string err;
    auto words = engine::SplitScriptLine("tap \"UIManager/main panel/play\" # go", err);
    EXPECT_EQ(err, "");
    ASSERT_EQ(words.size(), 2u);
    EXPECT_EQ(words[1], "UIManager/main panel/play");
}
