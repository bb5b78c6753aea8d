/*
 * Adds the verbs that set the date and seed, write a dump and compare a value in the game's state.
 * Each verb is a word count range, an optional check of its arguments and a function to run, where
 * an empty string means success and other text is the error. The expect verb reads its argument
 * with ParseExpectedValue and compares it through ValuesMatch.
 */
#include "app/ScriptVerbs.h"

#include <cmath>

#include "app/App.h"
#include "app/CommandLine.h"
#include "engine/automation/Automation.h"
#include "engine/core/Clock.h"
#include "engine/core/Random.h"

namespace app {

// Parsing is asked not to throw and yields a discarded value on bad JSON. So 12 becomes a number,
// true a boolean and abc a string; to expect the text 12, the script must give it in JSON quotes.
nlohmann::json ParseExpectedValue(const std::string& text) {
    nlohmann::json v = nlohmann::json::parse(text, nullptr, false);
    if (v.is_discarded()) return nlohmann::json(text);
    return v;
}

bool ValuesMatch(const nlohmann::json& actual, const nlohmann::json& expected) {
    if (actual.is_number() && expected.is_number()) {
        double a = actual.get<double>(), e = expected.get<double>();
        // The tolerance is 0.0001 up to a size of 1 and grows with the expected value beyond that:
        // expecting 20000 accepts a difference of 2.
        return std::fabs(a - e) <= 1e-4 * std::max(1.0, std::fabs(e));
    }
    // Lets a script write 1 or 0 for a boolean. It works one way only: an actual number against an
    // expected boolean falls through to the exact comparison.
    if (actual.is_boolean() && expected.is_number())
        return actual.get<bool>() == (expected.get<double>() != 0);
    if (actual.is_array() && expected.is_array()) {
        if (actual.size() != expected.size()) return false;
        for (size_t i = 0; i < actual.size(); ++i)
            if (!ValuesMatch(actual[i], expected[i])) return false;
        return true;
    }
    return actual == expected;
}

void AddStandardVerbs(engine::Script& script) {
    using Args = std::vector<std::string>;
    script.AddVerb("today", {1, 1,
                             [](const Args& a) -> std::string {
                                 return engine::Date::Parse(a[0]) ? "" : "today needs a real date YYYY-MM-DD";
                             },
                             [](const Args& a, engine::ScriptPause&) -> std::string {
                                 engine::Clock::SetToday(engine::Date::Parse(a[0]));
                                 return "";
                             }});
    script.AddVerb("seed", {1, 1,
                            [](const Args& a) -> std::string {
                                return ParseSeed(a[0]) ? ""
                                                       : "seed needs a whole number from 0 to " +
                                                             std::to_string(UINT64_MAX);
                            },
                            [](const Args& a, engine::ScriptPause&) -> std::string {
                                engine::Random::Seed(ParseSeed(a[0]).value_or(0));
                                return "";
                            }});
    script.AddVerb("dump", {1, 1, nullptr, [](const Args& a, engine::ScriptPause&) -> std::string {
                                std::string error;
                                return WriteDump(a[0], error) ? "" : error;
                            }});
    script.AddVerb("expect", {2, 2, nullptr, [](const Args& a, engine::ScriptPause&) -> std::string {
                                  nlohmann::json snap = engine::Automation::Snapshot();
                                  // The result points into snap, which must stay alive until the
                                  // comparison and the message are done.
                                  const nlohmann::json* actual = engine::Automation::Lookup(snap, a[0]);
                                  nlohmann::json expected = ParseExpectedValue(a[1]);
                                  if (!actual)
                                      return "expect " + a[0] + ": no such value in the game's state";
                                  if (!ValuesMatch(*actual, expected))
                                      return "expect " + a[0] + ": expected " + expected.dump() + ", got " +
                                             actual->dump();
                                  return "";
                              }});
}

} // namespace app
