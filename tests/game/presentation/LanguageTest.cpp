// The language table and LanguageManager: every text in all four languages, the fallbacks and
// errors of a damaged table, and the texts the manager fills and keeps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/UIText.h"
#include "game/content/JsonRead.h"
#include "game/content/LanguageTable.h"
#include "game/state/GameController.h"
#include "game/presentation/LanguageManager.h"

using namespace game;
using nlohmann::json;

namespace {

// Checks the language table on its own, then the manager that copies it into UI texts. Table tests
// start from the shipped JSON, damage a copy in memory and load that, so the file itself is never
// changed. Manager tests set the language or offer on the GameController, ask for a refresh and
// read the texts back. Languages are known by their place in the list: 0 English, 1 Russian, 2
// German, 3 Chinese.
json Shipped() { return ReadJsonFile(ScriptableObjectLanguage::DefaultPath()); }

TEST(LanguageTable, EveryLanguageHasEveryTextAndTheChineseLiteralsStandAsTheyAre) {
    ScriptableObjectLanguage t = ScriptableObjectLanguage::LoadFile(ScriptableObjectLanguage::DefaultPath());
    ASSERT_EQ(t.listLanguages.size(), 4u);
    const json doc = Shipped();
    for (int i = 0; i < 4; ++i) {
        // The stored type must equal the place in the list, because the rest of the code looks
        // languages up by index.
        EXPECT_EQ(static_cast<int>(t.listLanguages[static_cast<size_t>(i)].typeLanguage), i);
        // Walks the raw JSON rather than the loaded table, because loading replaces an empty text
        // with the English one and would hide the gap. Entries that are not strings are passed
        // over.
        for (auto it = doc["languages"][i]["contentLanguages"].begin();
             it != doc["languages"][i]["contentLanguages"].end(); ++it)
            if (it->is_string()) {
                EXPECT_FALSE(it->get<std::string>().empty()) << i << " " << it.key();
            }
        // Extra texts are compared by number with the English set.
        EXPECT_EQ(t.listLanguages[static_cast<size_t>(i)].extra.size(), t.listLanguages[0].extra.size());
    }
    EXPECT_EQ(t.Extra(3, "levelPrefix"), "关卡 ");
    EXPECT_EQ(t.Extra(3, "bestScorePrefix"), "最高得分: ");
    EXPECT_EQ(t.Extra(3, "comingSoon"), "马上到来");
    EXPECT_EQ(t.Extra(3, "getFree"), "免费获取");
    EXPECT_EQ(t.Extra(3, "chestCaption1"), "观看视频领取铁宝箱");
    // The other languages must have wording of their own here, not the Chinese.
    for (int i = 0; i < 3; ++i) EXPECT_NE(t.Extra(i, "comingSoon"), "马上到来") << i;
    EXPECT_EQ(t.Extra(0, "tutorialCaption"), "Drag back to aim, release to shoot");
}

TEST(LanguageTable, AnEmptyTextReadsAsEnglishWithALogLine) {
    json doc = Shipped();
    // One empty text in each of the two groups, in different languages, so that both fallbacks are
    // tried in one load.
    doc["languages"][2]["contentLanguages"]["spinAgain"] = "";
    doc["languages"][1]["extra"]["pause"] = "";
    std::vector<std::string> lines;
    // The sink writes into the local list, so it is taken away again right after the load, before
    // that list is gone.
    engine::SetLogSink([&](engine::LogLevel, std::string_view m) { lines.emplace_back(m); });
    ScriptableObjectLanguage t = ScriptableObjectLanguage::LoadText(doc.dump());
    engine::SetLogSink({});
    EXPECT_EQ(t.At(2).contentLanguages.spinAgain, t.At(0).contentLanguages.spinAgain);
    EXPECT_EQ(t.Extra(1, "pause"), t.Extra(0, "pause"));
    // One line for each empty text and no more. The Russian one comes first, as language 1 is read
    // before language 2, though it was damaged second.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("Russian"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("pause"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("German"), std::string::npos) << lines[1];
    EXPECT_NE(lines[1].find("spinAgain"), std::string::npos) << lines[1];
}

TEST(LanguageTable, AMissingTextStopsStartUpNamingTheLanguageAndTheField) {
    // Each case spoils one thing and names the language and field the error must mention. A
    // missing key or a value of the wrong kind is an error, unlike an empty text. Empty English is
    // an error too, since there is nothing left to fall back on. In the "order" case Russian and
    // German change places, and the error names Russian, the language expected at place 1.
    struct Case {
        const char* what;
        void (*damage)(json&);
        const char* language;
        const char* field;
    } cases[] = {
        {"content", [](json& d) { d["languages"][1]["contentLanguages"].erase("draw"); }, "Russian", "draw"},
        {"english extra", [](json& d) { d["languages"][0]["extra"]["tutorialCaption"] = ""; }, "English",
         "tutorialCaption"},
        {"extra", [](json& d) { d["languages"][3]["extra"].erase("resume"); }, "Chinese", "resume"},
        {"order", [](json& d) { std::swap(d["languages"][1], d["languages"][2]); }, "Russian",
         "typeLanguage"},
        {"kind", [](json& d) { d["languages"][2]["contentLanguages"]["win"] = 3; }, "German", "win"},
    };
    for (const Case& c : cases) {
        json doc = Shipped();
        c.damage(doc);
        try {
            ScriptableObjectLanguage::LoadText(doc.dump(), "languages.json");
            // Reached only if the load did not throw. An exception of another type is not caught
            // here and fails the test as well.
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const ContentError& e) {
            std::string m = e.what();
            EXPECT_NE(m.find(c.language), std::string::npos) << c.what << ": " << m;
            EXPECT_NE(m.find(c.field), std::string::npos) << c.what << ": " << m;
        }
    }
}

TEST(LanguageTable, UpperCaseCoversLatinAccentsAndCyrillic) {
    EXPECT_EQ(ToUpperText("vip-шлем ёж"), "VIP-ШЛЕМ ЁЖ");
    // The ß has no single capital in common use and stays as it is; Chinese has no case, so only
    // its Latin letters could change.
    EXPECT_EQ(ToUpperText("größe äöü"), "GRÖßE ÄÖÜ");
    EXPECT_EQ(ToUpperText("VIP头盔"), "VIP头盔");
}

class Languages : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::World::SetCurrent(&world);
        // The controller is created before the manager, which takes its language and offer from
        // it.
        gc = world.CreateObject("GameController")->AddComponent<GameController>();
        lm = world.CreateObject("LanguageManager")->AddComponent<LanguageManager>();
        // Puts each text on an object of its own; the tests check only the texts made here.
        auto make = [&](const char* n) { return world.CreateObject(n)->AddComponent<engine::UIText>(); };
        lm->modeCampain = make("modeCampain");
        lm->player2EndPvP = make("player2EndPvP");
        lm->vipHelmet = make("vipHelmet");
        lm->continueTitle = make("continueTitle");
        lm->bestScoreEndWin = make("bestScoreEndWin");
        lm->dailyGift = make("dailyGift");
        lm->infoBonusGoldIngame = make("infoBonusGoldIngame");
        lm->startForFree = make("startForFree");
    }
    void TearDown() override { engine::World::SetCurrent(nullptr); }
    engine::World world;
    GameController* gc = nullptr;
    LanguageManager* lm = nullptr;
};

TEST_F(Languages, SwitchingTheLanguageChangesEveryTextAtOnce) {
    gc->language = 0;
    lm->SetLanguageTxt();
    EXPECT_EQ(lm->modeCampain->text, "Campaign");
    EXPECT_EQ(lm->player2EndPvP->text, "Player 2");
    EXPECT_EQ(lm->continueTitle->text, "Continue?");
    EXPECT_EQ(lm->bestScoreEndWin->text, "Best Score");
    EXPECT_EQ(lm->vipHelmet->text, "VIP HELMET");
    // Besides the UI texts, the manager keeps some words as plain strings, and these must follow
    // the language too.
    EXPECT_EQ(lm->player, "Player");
    gc->language = 3;
    lm->SetLanguageTxt();
    EXPECT_EQ(lm->modeCampain->text, "闯关模式");
    EXPECT_EQ(lm->player2EndPvP->text, "玩家 2");
    EXPECT_EQ(lm->player, "玩家");
    EXPECT_EQ(lm->bestScoreEndWin->text, "最高得分");
    gc->language = 1;
    lm->SetLanguageTxt();
    EXPECT_EQ(lm->vipHelmet->text, "VIP-ШЛЕМ");
    EXPECT_EQ(lm->win, "побеждает");
    // Back to the first language, to show that nothing from the others has stuck.
    gc->language = 0;
    lm->SetLanguageTxt();
    EXPECT_EQ(lm->modeCampain->text, "Campaign");
}

TEST_F(Languages, TierTextsFollowTheOfferAndStayWhenEveryTierIsTaken) {
    gc->language = 0;
    const std::string gift[] = {"130% Daily Gift", "150% Daily Gift", "200% Daily Gift"};
    const std::string gold[] = {"Extra 20% gold for every kill", "Extra 30% gold for every kill",
                                "Extra 50% gold for every kill"};
    // Each offer has its own pair of texts: pack 0 gives 130% and 20%, pack 2 gives 200% and 50%.
    for (int pack = 0; pack < 3; ++pack) {
        gc->typePack = pack;
        lm->SetLanguageVipAccess();
        EXPECT_EQ(lm->dailyGift->text, gift[pack]);
        EXPECT_EQ(lm->infoBonusGoldIngame->text, gold[pack]);
    }
    // 3 is one past the last offer, so there is no text to choose and the one from pack 2 must
    // stay, even through a full refresh.
    gc->typePack = 3;
    lm->SetLanguageTxt();
    EXPECT_EQ(lm->dailyGift->text, gift[2]);
}

TEST_F(Languages, TheStartForFreeTextFollowsTheVipFlagAtTheNextRefresh) {
    gc->language = 0;
    lm->SetLanguageTxt();
    EXPECT_EQ(lm->startForFree->text, "Start for free");
    // Setting the flag does not touch the text on screen; the new wording appears only with the
    // next SetLanguageTxt.
    lm->SetVipText(true);
    EXPECT_EQ(lm->startForFree->text, "Start for free");
    lm->SetLanguageTxt();
    EXPECT_EQ(lm->startForFree->text, "Try it free");
}

} // namespace
