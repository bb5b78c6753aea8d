// The automation script as a file from outside: loading it with every verb the program knows
// never faults and either takes the whole file or names the failing line; expect's paths and
// values are looked up in a state like the game's. (fuzz_script_run runs what loads.)
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/App.h"
#include "app/ScriptVerbs.h"
#include "app/UiVerbs.h"
#include "engine/automation/Automation.h"
#include "engine/automation/Script.h"
#include "game/Game.h"

// The fuzz build leaves out the program's frame loop, where dumps are written; nothing here runs a
// dump line, it is only loaded.
namespace app {
bool WriteDump(const std::filesystem::path&, std::string& error) {
    error = "no dumps in the fuzz build";
    return false;
}
} // namespace app

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

const nlohmann::json& State() {
    static const nlohmann::json state = nlohmann::json::parse(R"({
        "scene": "game",
        "prefs": {"Gold": 500, "BowUnlocked": [0, 32, 33], "LastOpenDay": "2026-12-22"},
        "GameController": {"level": 3, "stateGame": 1, "bow1": [0, 1], "width": 12.5},
        "fighters": [{"kind": "player", "hp": 10.0}, {"kind": "enemy", "hp": 6.0}],
        "ui": {"UIManager/mainPanel": {"shown": true}}
    })");
    return state;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    engine::Script all;
    app::AddStandardVerbs(all);
    app::AddUiVerbs(all);
    game::AddScriptVerbs(all);
    if (!all.LoadText(text, "fuzz.txt")) Check(all.error().rfind("fuzz.txt line ", 0) == 0);

    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::string error;
        auto words = engine::SplitScriptLine(line, error);
        if (words.size() == 3 && words[0] == "expect") {
            if (const nlohmann::json* v = engine::Automation::Lookup(State(), words[1]))
                (void)app::ValuesMatch(*v, app::ParseExpectedValue(words[2]));
        }
    }

    return 0;
}
