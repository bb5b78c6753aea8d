/*
 * Pins the numeric limits of script lines, command-line options and JSON lookup paths, using
 * tables that hold a value at a bound and its neighbour just past it. Script lines are loaded but
 * not run, so a bad number has to be refused at load time, before any line takes effect. The seed
 * is also checked across both parsers, which must agree on what they accept. The last test looks
 * up list indices and expects a null pointer for those that do not exist.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "app/ScriptVerbs.h"
#include "app/UiVerbs.h"
#include "engine/automation/Automation.h"
#include "engine/automation/Script.h"
#include "game/Game.h"

namespace {

struct Case {
    const char* line;
    bool ok;
};

// Every number a script line takes, at its bounds and just past them, and the ways of writing a
// number that are not plain (overflow, inf, nan, hex, a sign where none belongs).
const Case kScriptCases[] = {
    {"wait 0", true},
    {"wait 86400", true},
    {"wait 0.25", true},
    {"wait 86400.001", false},
    {"wait -0.001", false},
    {"wait 1e300", false},
    {"wait 1e400", false},
    {"wait inf", false},
    {"wait nan", false},
    {"wait 0x10", false},
    {"wait +1", false},
    {"wait 1s", false},
    {"frames 0", true},
    {"frames 5184000", true},
    {"frames 5184001", false},
    {"frames -1", false},
    {"frames 99999999999999999999", false},
    {"frames 2.0", false},
    {"seed 0", true},
    {"seed 18446744073709551615", true},
    {"seed 18446744073709551616", false},
    {"seed 99999999999999999999999", false},
    {"seed -1", false},
    {"seed 7x", false},
    {"today 2024-02-29", true},
    {"today 2026-02-28", true},
    {"today 2026-12-31", true},
    {"today 2026-02-29", false},
    {"today 2026-13-01", false},
    {"today 2026-00-10", false},
    {"today 2026-01-00", false},
    {"today 2026-01-32", false},
    {"today 2026-1-01", false},
    {"today 12026-01-01", false},
    {"touch down 100000 -100000", true},
    {"touch down 0.5 719.5 0", true},
    {"touch down 100000.02 0", false},
    {"touch down 0 -100000.02", false},
    {"touch down 1e39 0", false},
    {"touch down nan 0", false},
    {"touch down 0 0 999999", true},
    {"touch down 0 0 1000000", false},
    {"touch down 0 0 99999999999999999999", false},
    {"touch down 0 0 -1", false},
    {"touch down 0 0 1.5", false},
    {"drag 0 0 10 10 0", true},
    {"drag -100000 0 100000 0 3600", true},
    {"drag 0 0 10 10 3600.01", false},
    {"drag 0 0 10 10 -0.01", false},
    {"drag 0 0 10 10 1e300", false},
    {"drag 0 0 100001 0 1", false},
    {"drag 0 0 10 10 1 999999", true},
    {"drag 0 0 10 10 1 1000000", false},
    {"autoplay on 0", true},
    {"autoplay on 100", true},
    {"autoplay on 100.01", false},
    {"autoplay on -0.5", false},
    {"autoplay on 0x10", false},
    {"autoplay on \" 5\"", false},
};

} // namespace

// The steps past a bound are chosen to survive rounding: a float near 100000 moves in steps of
// 1/128, so 100000.001 would round back to the bound, while 100000.02 stays above it. 1e39 fits a
// double but overflows a float. For dates, 2024-02-29 loads because 2024 is a leap year, and
// 2026-02-29 does not.
TEST(ScriptNumbers, EveryBoundHoldsAtTheLoadCheck) {
    for (const Case& c : kScriptCases) {
        // A new script for each case keeps the lines and error of one out of the next. The verbs
        // are added before LoadText because their arguments are checked there.
        engine::Script script;
        app::AddStandardVerbs(script);
        app::AddUiVerbs(script);
        game::AddScriptVerbs(script);
        // The bad line is the second, so the error must say which line it was.
        bool loaded = script.LoadText(std::string("frames 1\n") + c.line + "\n");
        EXPECT_EQ(loaded, c.ok) << c.line << ": " << script.error();
        if (!c.ok) {
            // rfind with position 0 can match at the very start and nowhere else, so a result of 0
            // means that the message begins with this prefix.
            EXPECT_EQ(script.error().rfind("script line 2: ", 0), 0u) << script.error();
        }
    }
    // Sections are held by Automation and not by a script, so the end of the scripts above would
    // not remove this one.
    engine::Automation::RemoveSection("ui");
}

TEST(ScriptNumbers, SeedTakesWhatTheCommandLineTakes) {
    // No expected results are listed: whatever one parser accepts or refuses, the other must too.
    for (const char* seed : {"0", "18446744073709551615", "18446744073709551616", "-1", "+1", "1e3", " 1"}) {
        engine::Script script;
        app::AddStandardVerbs(script);
        auto parsed = app::ParseCommandLine({"--seed", seed});
        // The quotes keep the leading space of " 1" inside the argument. Without them it would
        // merge with the separator, and the two parsers would be given different text.
        EXPECT_EQ(script.LoadText(std::string("seed ") + "\"" + seed + "\""), parsed.error.empty()) << seed;
    }
}

TEST(CommandLineNumbers, FramesAndSeedHoldTheirBounds) {
    // "12 " must fail because of its trailing space: the whole argument has to be the number.
    // `--seed=-5` is in the joined form, so the minus sign plainly belongs to the value.
    struct Row {
        std::vector<std::string> args;
        bool ok;
    } rows[] = {
        {{"--frames", "0"}, true},
        {{"--frames", "5184000"}, true},
        {{"--frames", "5184001"}, false},
        {{"--frames", "99999999999999999999"}, false},
        {{"--frames", "-1"}, false},
        {{"--frames", "12 "}, false},
        {{"--seed", "18446744073709551615"}, true},
        {{"--seed", "18446744073709551616"}, false},
        {{"--seed=-5"}, false},
    };
    for (auto& row : rows) {
        auto r = app::ParseCommandLine(row.args);
        EXPECT_EQ(r.error.empty(), row.ok)
            << row.args[0] << " " << (row.args.size() > 1 ? row.args[1] : "") << ": " << r.error;
    }
    // Being accepted does not prove that the value arrived whole, so the largest seed is also
    // compared after parsing.
    EXPECT_EQ(app::ParseCommandLine({"--seed", "18446744073709551615"}).options.seed, UINT64_MAX);
}

TEST(ExpectPaths, IndicesPastTheEndAreAbsentHoweverLong) {
    // The empty list is written with `array()` because plain braces would make a JSON null there.
    nlohmann::json root = {{"list", {10, 20, 30}}, {"empty", nlohmann::json::array()}};
    // 18446744073709551615 has the same 64 bits as -1, and the longer number does not fit in 64
    // bits at all. Neither may wrap round to a real index.
    struct Row {
        const char* path;
        int value; // -1: absent
    } rows[] = {
        {"list.0", 10},
        {"list.2", 30},
        {"list.3", -1},
        {"list.18446744073709551615", -1},
        {"list.99999999999999999999999", -1},
        {"list.-1", -1},
        {"list.+1", -1},
        {"list.", -1},
        {"list.1x", -1},
        {"empty.0", -1},
    };
    for (auto& row : rows) {
        const nlohmann::json* v = engine::Automation::Lookup(root, row.path);
        // A negative `value` can serve as the mark for absent because the list holds no negative
        // numbers.
        if (row.value < 0)
            EXPECT_EQ(v, nullptr) << row.path;
        else
            EXPECT_TRUE(v && *v == row.value) << row.path;
    }
}
