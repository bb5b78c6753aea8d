// The main menu through the real binary: saved progress on the panel from its first frame, every
// shown text in each of the four languages, and gold won by flying coins kept by a quit before
// they land.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "e2e/QuiverProcess.h"
#include "engine/prefs/Prefs.h"
#include "game/state/GamePlayVariable.h"

namespace fs = std::filesystem;
using nlohmann::json;
using GPV = game::GamePlayVariable;

namespace {

using quiver_process::RunQuiver;

// "<prefix><n>.json", built in steps (GCC 12 warns falsely on a chain of + with to_string).
std::string Numbered(const char* prefix, int n) {
    std::string s = prefix;
    s += std::to_string(n);
    s += ".json";
    return s;
}

class Menu : public ::testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/quiver-menu-XXXXXX";
        dir = mkdtemp(tmpl);
        // A first launch writes the defaults.
        ASSERT_EQ(RunQuiver("--headless --frames 2 --data-dir " + dir.string(), output), 0) << output;
    }
    void TearDown() override { fs::remove_all(dir); }
    void Save(std::initializer_list<std::pair<const char*, int>> values) {
        engine::Prefs p;
        ASSERT_TRUE(p.Open(dir));
        for (auto& [k, v] : values) p.SetInt(k, v);
        p.Commit();
        p.Close();
    }
    int Run(const std::string& lines, const std::string& extra = "") {
        fs::path script = dir / "s.txt";
        std::ofstream(script) << lines;
        output.clear();
        return RunQuiver("--headless --seed 11 --today 2026-12-22 --data-dir " + dir.string() + " --script " +
                             script.string() + extra,
                         output);
    }
    json Dump(const std::string& name) {
        std::ifstream in(dir / name);
        return json::parse(in);
    }
    std::string DumpLine(const std::string& name) { return "dump " + (dir / name).string() + "\n"; }
    fs::path dir;
    std::string output;
};

TEST_F(Menu, SavedProgressIsOnTheMainPanelFromItsFirstFrame) {
    Save({{GPV::level, 7}, {GPV::gold, 500}, {GPV::bestScore, 321}, {GPV::language, 3}});
    std::string lines;
    for (int f = 0; f < 40; ++f) {
        lines += "frames 1\n";
        lines += DumpLine(Numbered("f", f));
    }
    ASSERT_EQ(Run(lines), 0) << output;
    int shownFrames = 0;
    for (int f = 0; f < 40; ++f) {
        json ui = Dump(Numbered("f", f))["ui"];
        if (!ui.contains("UIManager/mainPanel") || !ui["UIManager/mainPanel"]["shown"]) continue;
        ++shownFrames;
        EXPECT_EQ(ui["UIManager/mainPanel/levelStrip/levelTxt"]["text"], "关卡 7") << f;
        EXPECT_EQ(ui["UIManager/mainPanel/levelStrip/bestScoreTxt"]["text"], "最高得分: 321") << f;
        EXPECT_EQ(ui["UIManager/goldPanel/goldTxt"]["text"], "500") << f;
    }
    EXPECT_GT(shownFrames, 10);
}

// Which script a text is written in.
bool HasCyrillic(const std::string& s) {
    for (size_t i = 0; i + 1 < s.size(); ++i)
        if (static_cast<unsigned char>(s[i]) == 0xD0 || static_cast<unsigned char>(s[i]) == 0xD1) return true;
    return false;
}
bool HasCjk(const std::string& s) {
    for (unsigned char c : s)
        if (c >= 0xE3 && c <= 0xE9) return true;
    return false;
}
bool HasLetters(const std::string& s) {
    for (unsigned char c : s)
        if (std::isalpha(c) || c >= 0x80) return true;
    return false;
}

TEST_F(Menu, EveryShownTextFollowsTheLanguage) {
    // Names kept as they are in every language.
    const std::set<std::string> names = {"QUIVER", "Facebook", "Instagram", "VIP",
                                         "ENG",    "RUS",      "GER",       "CHN"};
    const char* panels[] = {"mainPanel/settingBtn", "settingPanel/card/backBtn", "mainPanel/bowStoreBtn",
                            "bowStorePanel/card/backBtn"};
    std::map<std::string, std::string> english;
    for (int lang : {0, 1, 2, 3}) {
        Save({{GPV::language, lang}});
        std::string lines = "frames 30\n" + DumpLine("main.json");
        for (int i = 0; i < 4; ++i) {
            lines += "tap UIManager/";
            lines += panels[i];
            lines += "\nframes 3\n";
            if (i % 2 == 0) lines += DumpLine(Numbered("panel", i));
        }
        lines += "tap UIManager/mainPanel/mode2PlayerBtn\nframes 3\n" + DumpLine("pvp.json");
        ASSERT_EQ(Run(lines), 0) << output;
        int checked = 0;
        for (const char* file : {"main.json", "panel0.json", "panel2.json", "pvp.json"}) {
            json ui = Dump(file)["ui"];
            for (auto it = ui.begin(); it != ui.end(); ++it) {
                if (!it.value().contains("text") || !it.value()["shown"]) continue;
                const std::string key = it.key(), text = it.value()["text"];
                if (key.find("ShowFps") != std::string::npos) continue;
                // Counters and scores are numbers; the clock is digits.
                if (!HasLetters(text) && !text.empty()) continue;
                EXPECT_FALSE(text.empty()) << lang << " " << key;
                if (names.count(text)) continue;
                ++checked;
                switch (lang) {
                case 0:
                    english[key] = text;
                    EXPECT_FALSE(HasCyrillic(text) || HasCjk(text)) << key << ": " << text;
                    break;
                case 1:
                    EXPECT_TRUE(HasCyrillic(text)) << key << ": " << text;
                    break;
                case 2:
                    EXPECT_FALSE(HasCyrillic(text) || HasCjk(text)) << key << ": " << text;
                    // German shares "Level" and "Outfits" with English, nothing else on these panels.
                    if (text.rfind("Level ", 0) != 0 && text != "Outfits" && english.count(key)) {
                        EXPECT_NE(text, english[key]) << key;
                    }
                    break;
                case 3:
                    EXPECT_TRUE(HasCjk(text)) << key << ": " << text;
                    break;
                }
            }
        }
        EXPECT_GT(checked, 24) << lang;
    }
}

TEST_F(Menu, SettingsTakeEffectAtOnceAndSurviveARestart) {
    Save({{GPV::language, 3}}); // what a first launch in a Chinese locale leaves
    // Music, sound effects, side and language, each flipped through its button.
    const std::string settings = "UIManager/settingPanel/card/";
    ASSERT_EQ(Run("tap UIManager/mainPanel/settingBtn\n"
                  "tap " +
                  settings +
                  "soundBtn\n"
                  "tap " +
                  settings +
                  "musicBtn\n"
                  "tap " +
                  settings +
                  "controlBtn\n"
                  "tap " +
                  settings +
                  "languageRightBtn\n"
                  "frames 2\n" +
                  DumpLine("first.json")),
              0)
        << output;
    json first = Dump("first.json");
    const json& gc = first["GameController"];
    EXPECT_EQ(gc["sound"], 0);
    EXPECT_EQ(gc["music"], 0);
    EXPECT_EQ(gc["control"], 1);
    EXPECT_EQ(gc["language"], 0) << "a first launch is in Chinese; the right arrow wraps to English";
    // At once: the panel's texts are English and the side reads right.
    EXPECT_EQ(first["ui"]["UIManager/settingPanel/card/languageTxt"]["text"], "Language");
    EXPECT_EQ(first["ui"]["UIManager/settingPanel/card/controlBtn/Text"]["text"], "Right");
    // A second launch starts with all four as they were left.
    ASSERT_EQ(Run("wait 1\n" + DumpLine("second.json")), 0) << output;
    json second = Dump("second.json");
    for (const char* key : {"sound", "music", "control", "language"})
        EXPECT_EQ(second["GameController"][key], gc[key]) << key;
    EXPECT_EQ(second["ui"]["UIManager/mainPanel/modeCampainBtn/Text"]["text"], "Campaign");
}

TEST_F(Menu, GoldWonByFlyingCoinsIsKeptByAQuitBeforeTheyLand) {
    // Past the item tutorial's first kill, so nothing holds the computer's bow.
    Save({{GPV::isPlayTutorial, 1}, {GPV::language, 0}, {GPV::enemyCount, 5}});
    // The first kill comes after a second or two; its coins fly for over two seconds more. Quit at
    // a few moments in that window: at least one must find coins still in the air.
    int caught = 0;
    for (float t : {2.0f, 2.5f, 3.0f, 3.5f, 4.0f}) {
        char line[64];
        std::snprintf(line, sizeof line, "wait %.1f\n", static_cast<double>(t));
        ASSERT_EQ(
            Run(std::string("frames 30\nautoplay on\n") + line + DumpLine("end.json"), " --start campaign"),
            0)
            << output;
        json d = Dump("end.json");
        int inFlight = d["UIManager"]["goldInFlight"];
        int gold = d["GameController"]["gold"];
        engine::Prefs p;
        ASSERT_TRUE(p.Open(dir));
        int saved = p.GetInt(GPV::gold, -1);
        int kills = p.GetInt(GPV::enemyCount, 0) - 5;
        p.Close();
        // Every kill pays at least a coin, saved when won.
        EXPECT_GE(saved, kills) << t;
        // Whatever the moment, the file holds every coin won.
        EXPECT_EQ(saved, gold) << t;
        if (inFlight > 0) {
            ++caught;
            // The counter (hidden during the match) has not counted them yet.
            json& counter = d["ui"]["UIManager/goldPanel/goldTxt"];
            if (counter.is_object() && counter.contains("text")) {
                EXPECT_EQ(std::stoi(counter["text"].get<std::string>()), gold - inFlight) << t;
            }
        }
        Save({{GPV::gold, 0}, {GPV::maxGold, 0}, {GPV::enemyCount, 5}, {GPV::curScore, 0}, {GPV::level, 1}});
    }
    EXPECT_GT(caught, 0);
}

} // namespace
