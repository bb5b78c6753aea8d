#pragma once
// The script commands the program itself answers: clock, randomness, dump and expect.
#include <nlohmann/json.hpp>

#include "engine/automation/Script.h"

namespace app {

void AddStandardVerbs(engine::Script& script);
// expect's comparison: numbers within a small tolerance, everything else exactly.
bool ValuesMatch(const nlohmann::json& actual, const nlohmann::json& expected);
// An expect value as written in the script: JSON where it parses, a plain text otherwise.
nlohmann::json ParseExpectedValue(const std::string& text);

} // namespace app
