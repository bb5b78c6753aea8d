#pragma once
// The layer order of src/, as data: which folder may include which. docs/ARCHITECTURE.md explains
// it; LayerRulesTest holds every include of the tree to it.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace layers {

struct Include {
    std::string file; // relative to src/, e.g. "game/combat/Arrow.cpp"
    int line = 0;
    std::string target; // as written, e.g. "game/match/Manager.h"
};

// The engine's folders and what each may use besides itself.
struct EngineFolder {
    const char* name;
    std::vector<const char*> uses;
};
inline const std::vector<EngineFolder> kEngine = {
    {"core", {}},           {"physics", {"core"}},        {"draw", {"core"}},
    {"audio", {"core"}},    {"prefs", {"core"}},          {"automation", {"core"}},
    {"motion", {"core", "draw"}}, {"ui", {"core", "draw", "motion"}},
    {"net", {"core", "draw"}},    {"video", {"core", "draw"}},
};

// The game's layers, bottom first; each may include itself and those before it. Files directly in
// src/game/ are the scene assembly, the top.
inline const std::vector<const char*> kGame = {"content",  "state",  "services",    "presentation",
                                              "combat",   "match",  "progression", "frontend"};
inline constexpr int kAssembly = 100;

// "engine/core/World.h" -> {"engine", "core"}; "game/Game.h" -> {"game", ""}.
inline std::pair<std::string, std::string> Split(std::string_view path) {
    auto slash = path.find('/');
    if (slash == std::string_view::npos) return {std::string(path), ""};
    std::string top(path.substr(0, slash));
    auto rest = path.substr(slash + 1);
    auto second = rest.find('/');
    return {top, second == std::string_view::npos ? "" : std::string(rest.substr(0, second))};
}

// Rank of a game folder: its place in kGame, kAssembly for src/game itself, -1 for no layer.
inline int GameRank(const std::string& folder) {
    if (folder.empty()) return kAssembly;
    auto it = std::find_if(kGame.begin(), kGame.end(), [&](const char* g) { return folder == g; });
    return it == kGame.end() ? -1 : static_cast<int>(it - kGame.begin());
}

inline std::string GameName(const std::string& folder) {
    return folder.empty() ? "the scene assembly" : folder;
}

// Why `inc` breaks the order, or "" when it keeps it. Includes outside engine/, game/ and app/
// (the libraries', the standard's) are not the layers' business.
inline std::string Check(const Include& inc) {
    auto [fromTop, from] = Split(inc.file);
    auto [toTop, to] = Split(inc.target);
    if (toTop != "engine" && toTop != "game" && toTop != "app") return "";
    if (toTop == "app") return fromTop == "app" ? "" : "only the app may include the app (" + inc.target + ")";
    if (fromTop == "app") return "";
    if (fromTop == "engine") {
        if (toTop == "game") return "the engine may not include the game (" + inc.target + ")";
        if (from == to) return "";
        auto it = std::find_if(kEngine.begin(), kEngine.end(), [&](const auto& f) { return from == f.name; });
        if (it == kEngine.end()) return "engine/" + from + " is not an engine folder";
        bool ok = std::any_of(it->uses.begin(), it->uses.end(), [&](const char* u) { return to == u; });
        return ok ? "" : "engine/" + from + " may not include engine/" + to + " (" + inc.target + ")";
    }
    // From the game.
    int fromRank = GameRank(from);
    if (fromRank < 0) return "game/" + from + " is not a layer";
    if (toTop == "engine") return "";
    int toRank = GameRank(to);
    if (toRank < 0) return "game/" + to + " is not a layer (" + inc.target + ")";
    if (toRank <= fromRank) return "";
    return GameName(from) + " may not include " + GameName(to) + " (" + inc.target + ")";
}

// The rule a broken include is counted under, e.g. "combat -> match".
inline std::string RuleOf(const Include& inc) {
    auto [fromTop, from] = Split(inc.file);
    auto [toTop, to] = Split(inc.target);
    return fromTop + (from.empty() ? "" : "/" + from) + " -> " + toTop + (to.empty() ? "" : "/" + to);
}

} // namespace layers
