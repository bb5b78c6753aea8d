// The login gift over a run of launches of the real binary, each on its own `--today`: a match is
// played and left, the gift opens when its day has come and is claimed (or not), and after each
// launch the saved keys, the gold and what the panel showed must agree. The same day twice, the
// next day across a year's end, the clock set back a day and forward again, ten days away, a day
// used up by a panel left open, the fifth day's bow, and nothing after it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "e2e/QuiverProcess.h"
#include "engine/prefs/Prefs.h"
#include "game/state/GamePlayVariable.h"

namespace fs = std::filesystem;
using GPV = game::GamePlayVariable;

namespace {

constexpr const char* kOk = "UIManager/dailyBonusPanel/card/okBtn";

class LoginGiftCalendar : public ::testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/quiver-gift-XXXXXX";
        dir = mkdtemp(tmpl);
        data = dir / "data";
        auto first = quiver_process::Run("--headless --frames 2 --today 2026-12-30 --data-dir " + data.string());
        ASSERT_EQ(first.exitCode, 0) << first.output;
        engine::Prefs p;
        ASSERT_TRUE(p.Open(data));
        p.SetInt(GPV::isPlayTutorial, 1);
        p.SetInt(GPV::language, 0);
        // Every mission outfit won: the gift days' outfit mission announces nothing over the menu.
        std::vector<int32_t> all;
        for (int id = 1; id <= 18; ++id) all.push_back(id);
        p.SetIntList(GPV::outfitUnlocked, all);
        // These launches are about the login gift: the mission calendar is held on one day (its last
        // day ahead of every launch) so that a new mission day's chests do not open over the menu,
        // and the once-per-install compensation gift is given.
        p.SetString(GPV::lastOpenDayMission, "2099-01-01");
        p.SetInt(GPV::isFirstMission, 1);
        p.SetInt(GPV::isReceiveRecompense, 1);
        p.Commit();
        p.Close();
    }
    void TearDown() override { fs::remove_all(dir); }

    // One launch on `today`: the menu's view of the series, then a match left from the pause panel
    // (the launch's first match ends), then the gift claimed when `claim` and it opened.
    void Launch(const std::string& today, bool claim, bool bow = false) {
        std::string s = "frames 30\ntap UIManager/mainPanel/dailyGiftBtn\nframes 2\n" + Dump("view") + "tap " + kOk +
                        "\nframes 2\nstart campaign\nframes 20\npause\ntap UIManager/pausePanel/card/homeBtn\n"
                        "wait 1.2\n" + Dump("opened");
        if (claim) {
            s += std::string("tap ") + kOk + "\nwait 0.5\n" + Dump("claimed") + "wait 3\n";
            if (bow) s += "tap UIManager/getNewWeaponPanel/card/noThankBtn\nframes 2\n";
        }
        s += Dump("after");
        std::ofstream(dir / "s.txt") << s;
        out.clear();
        ASSERT_EQ(quiver_process::RunQuiver("--headless --seed 4 --today " + today + " --data-dir " +
                                                data.string() + " --script " + (dir / "s.txt").string(),
                                            out),
                  0)
            << out;
    }
    std::string Dump(const char* name) { return "dump " + (dir / (std::string(name) + ".json")).string() + "\n"; }
    nlohmann::json Read(const char* name) {
        std::ifstream in(dir / (std::string(name) + ".json"));
        return nlohmann::json::parse(in);
    }
    std::map<std::string, std::string> Saved() { return quiver_process::SavedValues(data); }
    static int Int(const std::map<std::string, std::string>& rows, const char* key) {
        auto it = rows.find(key);
        return it == rows.end() ? 0 : std::stoi(it->second);
    }
    static size_t Pieces(const std::map<std::string, std::string>& rows) {
        auto it = rows.find(GPV::bowUnlocked);
        return it == rows.end() ? 0 : static_cast<size_t>(std::count(it->second.begin(), it->second.end(), ',') + 1);
    }

    fs::path dir, data;
    std::string out;
};

TEST_F(LoginGiftCalendar, OneGiftPerNewDayNeverTwiceAndTheSeriesNeverRestarts) {
    struct Step {
        const char* what;
        const char* today;
        bool claim;
        bool opens;
        int day;            // saved "Day" after the launch
        const char* lastDay; // saved "LastOpenDay" after it
        int gold;           // gold paid in the launch
        const char* view;   // what the menu's view said before the match
    } const steps[] = {
        {"the first gift ever", "2026-12-31", true, true, 1, "2026-12-31", 100, "Finish a match today to open this gift"},
        {"the same day again", "2026-12-31", true, false, 1, "2026-12-31", 0, "Your next gift comes tomorrow"},
        {"the next day, a new year", "2027-01-01", true, true, 2, "2027-01-01", 200,
         "Finish a match today to open this gift"},
        {"the clock set back a day", "2026-12-31", true, false, 2, "2027-01-01", 0, "Your next gift comes tomorrow"},
        {"and forward again", "2027-01-01", true, false, 2, "2027-01-01", 0, "Your next gift comes tomorrow"},
        {"ten days later", "2027-01-11", true, true, 3, "2027-01-11", 300, "Finish a match today to open this gift"},
        {"opened and left unclaimed", "2027-01-12", false, true, 4, "2027-01-12", 0,
         "Finish a match today to open this gift"},
        {"that day again: it was used up", "2027-01-12", true, false, 4, "2027-01-12", 0,
         "Your next gift comes tomorrow"},
        {"the fifth day's bow", "2027-01-13", true, true, 5, "2027-01-13", 0, "Finish a match today to open this gift"},
        {"after the fifth, nothing", "2027-01-20", true, false, 5, "2027-01-13", 0, "All five gifts collected"},
    };
    for (const Step& st : steps) {
        SCOPED_TRACE(std::string(st.what) + " (" + st.today + ")");
        auto before = Saved();
        Launch(st.today, st.claim && st.opens, st.day == 5 && st.opens);
        auto after = Saved();
        nlohmann::json view = Read("view"), opened = Read("opened"), last = Read("after");
        EXPECT_EQ(view["DailyGift"]["state"], st.view);
        EXPECT_EQ(opened["DailyGift"]["panel"].get<bool>(), st.opens);
        EXPECT_EQ(Int(after, GPV::day), st.day);
        EXPECT_EQ(after[GPV::lastOpenDay], st.lastDay);
        EXPECT_EQ(Int(after, GPV::gold) - Int(before, GPV::gold), st.gold);
        EXPECT_EQ(Int(after, GPV::gold), last["GameController"]["gold"].get<int>());
        EXPECT_FALSE(last["DailyGift"]["panel"].get<bool>() && st.claim) << "a claimed gift's panel closes";
        if (st.opens) {
            // The panel marks every day taken so far and stands on today's.
            const nlohmann::json& slots = opened["DailyGift"]["slots"];
            for (int i = 0; i < 5; ++i) {
                EXPECT_EQ(slots[i]["check"].get<bool>(), i < st.day) << "slot " << i;
                EXPECT_EQ(slots[i]["selected"].get<bool>(), i == st.day - 1) << "slot " << i;
            }
        }
        if (st.day == 5 && st.opens) {
            // One piece of the bow the panel showed, one of the store's bows 1 to 5.
            EXPECT_EQ(Pieces(after), Pieces(before) + 1);
            int bow = opened["DailyGift"]["rdBowDailyBonus"];
            EXPECT_GE(bow, 1);
            EXPECT_LE(bow, 5);
            EXPECT_NE(after[GPV::bowUnlocked].find(std::to_string(bow)), std::string::npos);
            nlohmann::json claimed = Read("claimed")["MatchPanels"];
            EXPECT_TRUE(claimed["shown"]["newItem"].get<bool>());
            EXPECT_EQ(claimed["newItem"]["id"].get<int>(), bow);
        } else {
            EXPECT_EQ(Pieces(after), Pieces(before));
        }
    }
}

TEST_F(LoginGiftCalendar, AStoredDayThatCannotBeReadCountsAsTodayAndTomorrowGivesTheGift) {
    Launch("2026-12-31", true);
    {
        engine::Prefs p;
        ASSERT_TRUE(p.Open(data));
        p.SetString(GPV::lastOpenDay, "31/12/2026");
        p.Commit();
        p.Close();
    }
    Launch("2027-01-01", false);
    EXPECT_FALSE(Read("opened")["DailyGift"]["panel"].get<bool>());
    EXPECT_EQ(Saved()[GPV::lastOpenDay], "2027-01-01") << "written over with a date that reads back";
    EXPECT_NE(out.find("cannot be read"), std::string::npos) << out;
    Launch("2027-01-02", true);
    EXPECT_TRUE(Read("opened")["DailyGift"]["panel"].get<bool>());
    EXPECT_EQ(Int(Saved(), GPV::day), 2);
}

} // namespace
