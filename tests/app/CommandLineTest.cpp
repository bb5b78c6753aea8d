/*
 * Checks two readers of text input: the command line, which becomes typed options or an error, and
 * a script's expected value, which is parsed and then compared with a JSON value. Nothing is run
 * or opened; the paths and file names are just text here.
 */
#include <gtest/gtest.h>

#include "app/CommandLine.h"
#include "app/ScriptVerbs.h"

using app::ParseCommandLine;

TEST(CommandLine, ReadsEveryOption) {
    // `--seed=7` uses the joined form and the other values follow as separate arguments, so both
    // ways of writing are covered.
    auto r = ParseCommandLine({"--headless", "--frames", "120", "--seed=7", "--today", "2026-12-24",
                               "--data-dir", "/tmp/q", "--script", "s.txt", "--verbose"});
    // ASSERT stops the test on a failed parse, before the lines below dereference `today`,
    // `dataDir` and `script`.
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.frames, 120);
    EXPECT_EQ(r.options.seed, 7u);
    EXPECT_EQ(r.options.today->ToString(), "2026-12-24");
    EXPECT_EQ(r.options.dataDir->string(), "/tmp/q");
    EXPECT_EQ(r.options.script->string(), "s.txt");
    EXPECT_TRUE(r.options.verbose);
}

TEST(CommandLine, BadArgumentsAreNamed) {
    struct Case {
        std::vector<std::string> args;
        const char* mentions;
    } cases[] = {
        {{"--frames"}, "--frames needs"},          {{"--frames", "ten"}, "\"ten\""},
        {{"--frames", "-3"}, "--frames"},          {{"--today", "2026-02-30"}, "2026-02-30"},
        {{"--today", "24.12.2026"}, "YYYY-MM-DD"}, {{"--seed", "x"}, "--seed"},
        {{"--fly"}, "unknown option \"--fly\""},   {{"--headless=yes"}, "takes no value"},
        {{"--data-dir="}, "--data-dir"},
    };
    // `mentions` need only occur somewhere in the error, so the rest of the wording is free to
    // change.
    for (auto& c : cases) {
        auto r = ParseCommandLine(c.args);
        EXPECT_NE(r.error.find(c.mentions), std::string::npos) << c.args[0] << " -> " << r.error;
    }
}

TEST(ScriptExpect, ComparesNumbersWithToleranceAndListsExactly) {
    using app::ParseExpectedValue;
    using app::ValuesMatch;
    // 8.999999 is about a millionth away from 9 and must match, while 500 and 501 are a whole unit
    // apart and must not.
    EXPECT_TRUE(ValuesMatch(nlohmann::json(8.999999f), ParseExpectedValue("9")));
    EXPECT_FALSE(ValuesMatch(nlohmann::json(500), ParseExpectedValue("501")));
    EXPECT_TRUE(ValuesMatch(nlohmann::json::parse("[0,32,33]"), ParseExpectedValue("[0,32,33]")));
    EXPECT_FALSE(ValuesMatch(nlohmann::json::parse("[0,32]"), ParseExpectedValue("[0,32,33]")));
    EXPECT_TRUE(ValuesMatch(nlohmann::json("game"), ParseExpectedValue("game")));
    EXPECT_TRUE(ValuesMatch(nlohmann::json(true), ParseExpectedValue("1")));
}
