// Reads every #include under src/ and checks it against the layer order: the engine's folders use
// only the folders they name, the engine never includes the game or the app, a game layer includes
// only itself and the layers below it, and nothing but the app includes the app. A failure names
// the file, the line and the rule it breaks.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "LayerRules.h"

namespace {

namespace fs = std::filesystem;

std::vector<layers::Include> IncludesOf(const fs::path& root) {
    std::vector<layers::Include> out;
    static const std::regex kInclude(R"re(^\s*#\s*include\s*"([^"]+)")re");
    for (const auto& entry : fs::recursive_directory_iterator(root / "src")) {
        if (!entry.is_regular_file()) continue;
        auto ext = entry.path().extension();
        if (ext != ".h" && ext != ".cpp") continue;
        std::ifstream in(entry.path());
        std::string line;
        int number = 0;
        while (std::getline(in, line)) {
            ++number;
            std::smatch m;
            if (std::regex_search(line, m, kInclude))
                out.push_back({fs::relative(entry.path(), root / "src").generic_string(), number, m[1]});
        }
    }
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
        return std::tie(a.file, a.line) < std::tie(b.file, b.line);
    });
    return out;
}

TEST(LayerRules, NoFileIncludesAFolderItMayNotUse) {
    auto includes = IncludesOf(QUIVER_SOURCE_DIR);
    ASSERT_GT(includes.size(), 500u) << "the source tree was not found at " << QUIVER_SOURCE_DIR;
    std::map<std::string, int> perRule;
    std::string report;
    for (const auto& inc : includes) {
        std::string broken = layers::Check(inc);
        if (broken.empty()) continue;
        ++perRule[layers::RuleOf(inc)];
        report += "src/" + inc.file + ":" + std::to_string(inc.line) + ": " + broken + "\n";
    }
    std::string counts;
    for (const auto& [rule, n] : perRule) counts += "  " + std::to_string(n) + "  " + rule + "\n";
    EXPECT_TRUE(report.empty()) << report << "by rule:\n" << counts;
}

// The rule itself, on planted includes: each case would pass unnoticed if the table were wrong.
TEST(LayerRules, NamesTheRuleAnUpwardIncludeBreaks) {
    struct Case {
        const char* file;
        const char* include;
        const char* expected; // empty: allowed
    } cases[] = {
        {"game/combat/Arrow.cpp", "game/match/Manager.h", "combat may not include match"},
        {"game/content/BowCatalogue.h", "game/state/GameController.h", "content may not include state"},
        {"game/match/Manager.cpp", "game/frontend/UIManager.h", "match may not include frontend"},
        {"game/presentation/CoinEffect.cpp", "game/combat/StickMan.h", "presentation may not include combat"},
        {"game/state/GameController.cpp", "game/Game.h", "state may not include the scene assembly"},
        {"game/match/Manager.cpp", "game/combat/StickMan.h", ""},
        {"game/frontend/MainMenu.cpp", "game/match/Manager.h", ""},
        {"game/GameScenes.cpp", "game/frontend/UIManager.h", ""},
        {"game/match/Manager.cpp", "game/ui/UIManager.h", "game/ui is not a layer"},
        {"game/stray/Thing.cpp", "engine/core/World.h", "game/stray is not a layer"},
        {"engine/physics/Physics.cpp", "game/combat/Arrow.h", "the engine may not include the game"},
        {"engine/core/World.cpp", "engine/draw/Renderer.h", "engine/core may not include engine/draw"},
        {"engine/ui/Button.cpp", "engine/motion/Tween.h", ""},
        {"engine/audio/Mixer.cpp", "app/App.h", "only the app may include the app"},
        {"game/Game.cpp", "app/App.h", "only the app may include the app"},
        {"app/App.cpp", "game/Game.h", ""},
        {"game/combat/Arrow.cpp", "box2d/box2d.h", ""},
    };
    for (const auto& c : cases) {
        std::string got = layers::Check({c.file, 1, c.include});
        if (std::string(c.expected).empty())
            EXPECT_EQ(got, "") << c.file << " -> " << c.include;
        else
            EXPECT_NE(got.find(c.expected), std::string::npos) << c.file << " -> " << c.include << ": " << got;
    }
}

} // namespace
