/*
 * Checks that a campaign can be asked for on the command line and from a script, and that wrong
 * words are refused. ParseCommandLine reports trouble through error, which stays empty on success.
 * Script verbs are judged in two stages: LoadText checks their words, and Advance checks whether
 * the game can carry them out. AddScriptVerbs comes before LoadText so that the verbs are known by
 * then.
 */
#include <gtest/gtest.h>

#include "app/CommandLine.h"
#include "engine/automation/Script.h"
#include "game/Game.h"

namespace {

TEST(CampaignCommandLine, StartAndDemoOptions) {
    app::ParseResult r = app::ParseCommandLine({"--start", "campaign", "--headless"});
    EXPECT_EQ(r.error, "");
    EXPECT_TRUE(r.options.startCampaign);
    EXPECT_FALSE(r.options.demo);
    r = app::ParseCommandLine({"--start=campaign", "--demo"});
    EXPECT_EQ(r.error, "");
    EXPECT_TRUE(r.options.startCampaign);
    EXPECT_TRUE(r.options.demo);
    EXPECT_NE(app::ParseCommandLine({"--start", "pvp"}).error.find("campaign"), std::string::npos);
    EXPECT_NE(app::ParseCommandLine({"--start"}).error, "");
    EXPECT_NE(app::ParseCommandLine({"--demo=yes"}).error, "");
    EXPECT_NE(app::HelpText().find("--start campaign"), std::string::npos);
}

TEST(CampaignCommandLine, GameVerbsCheckTheirWordsWhenTheScriptIsLoaded) {
    struct Case {
        const char* line;
        bool ok;
    } cases[] = {{"start campaign", true}, {"start pvp", false},      {"autoplay on", true},
                 {"autoplay off", true},   {"autoplay on 0.5", true}, {"autoplay on -1", false},
                 {"autoplay on x", false}, {"autoplay maybe", false}, {"revive yes", true},
                 {"revive no", true},      {"revive", false},         {"revive later", false}};
    // Each line gets a Script of its own, so an error left by one case cannot colour the next.
    for (const Case& c : cases) {
        engine::Script s;
        game::AddScriptVerbs(s);
        EXPECT_EQ(s.LoadText(c.line), c.ok) << c.line << ": " << s.error();
    }
}

TEST(CampaignCommandLine, VerbsNeedTheGameToBeUp) {
    engine::Script s;
    game::AddScriptVerbs(s);
    ASSERT_TRUE(s.LoadText("revive yes\n"));
    EXPECT_FALSE(s.Advance());
    EXPECT_NE(s.error().find("line 1: revive: no revive offer is showing"), std::string::npos) << s.error();
    engine::Script t;
    game::AddScriptVerbs(t);
    ASSERT_TRUE(t.LoadText("start campaign\n"));
    // It waits for a loading game scene, then gives up with the line named.
    int frames = 0;
    while (t.Advance()) ++frames;
    // The call that gives up returns false and is not counted. A limit of 3 would give true, true,
    // false and leave frames at 2.
    EXPECT_EQ(frames, engine::ScriptPause::kRetryFrames - 1);
    EXPECT_NE(t.error().find("line 1: start campaign: the game scene did not come up"), std::string::npos)
        << t.error();
}

} // namespace
