// The bow store as drawn, in English and Chinese at 16:9 and 4:3: its first and last page, the
// highlight mid-hop, the upgrade panel and the new-item panel for a bow won. Every text of the open
// store lies inside the window. Pictures go to build/.../shots/bowstore_*.png to be looked at.
#include "game/TextLook.h"
#include "game/content/BowCatalogue.h"
#include "game/match/MatchFixture.h"
#include "game/progression/BowStorePanel.h"
#include "game/progression/SuperScrollUI.h"

using namespace game;
using GPV = GamePlayVariable;

namespace {

class BowStoreLook : public matchtest::MatchTest {};

TEST_F(BowStoreLook, EachViewInEnglishAndChineseAtBothShapes) {
    const char* names[] = {"en", "ru", "de", "zh"};
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{960, 720}}) {
        engine::Screen::ApplyWindowSize(w, h);
        for (int lang : {0, 3}) {
            const std::string tag = std::string(names[lang]) + "_" + std::to_string(w) + "x" + std::to_string(h);
            SCOPED_TRACE(tag);
            engine::PlayerPrefs::SetInt(GPV::language, lang);
            engine::PlayerPrefs::SetInt(GPV::gold, 5000);
            engine::PlayerPrefs::SetIntList(GPV::bowUnlocked, {0, 0, 0, 0, 0, 2, 32, 33});
            engine::PlayerPrefs::SetIntList(GPV::bowLevel, {});
            Boot();
            UI().PressedBowStoreBtnMainPanel();
            BowStorePanel& store = *UI().bowStore;
            Seconds(0.5f);
            std::vector<engine::UIText*> texts;
            store.gameObject()->GetComponentsInChildren(texts, false);
            for (engine::UIText* t : texts) {
                if (t->text.empty() || !t->rectTransform()->ScreenRect().w) continue;
                engine::Rect a = textlook::Extent(t);
                // Slots of other pages lie beside the view, clipped away.
                if (t->transform()->IsChildOf(store.contentBowStorePanel)) continue;
                EXPECT_GE(a.x, -0.5f) << t->gameObject()->Path();
                EXPECT_LE(a.x + a.w, static_cast<float>(w) + 0.5f) << t->gameObject()->Path();
                EXPECT_GE(a.y, -0.5f) << t->gameObject()->Path();
                EXPECT_LE(a.y + a.h, static_cast<float>(h) + 0.5f) << t->gameObject()->Path();
            }
            textlook::Shot(*world, w, h, "bowstore_first_" + tag + ".png");

            // A selected store bow with its bubble, and the upgrade panel after the upgrade.
            store.PressedBowBtnBowStorePanel(store.bowUI[0]);
            Seconds(0.3f);
            const bool extras = lang == 0 && w == 1280; // the bubble and the info panel once
            if (extras) textlook::Shot(*world, w, h, "bowstore_selected_" + tag + ".png");
            store.PressedUpgraBowBowStore();
            Seconds(0.5f);
            EXPECT_TRUE(store.upgradeBowPanel->activeSelf());
            textlook::Shot(*world, w, h, "bowstore_upgrade_" + tag + ".png");
            store.PressedOkUpgradePanel();

            // The lottery mid-hop, then the new-item panel for the bow won.
            store.scroll->PressedUnlockBowBtn();
            Seconds(1.0f);
            EXPECT_TRUE(store.scroll->randomSpin->gameObject()->activeSelf());
            textlook::Shot(*world, w, h, "bowstore_hop_" + tag + ".png");
            Seconds(3.5f);
            EXPECT_TRUE(UI().getNewWeaponPanel->activeSelf());
            textlook::Shot(*world, w, h, "bowstore_newbow_" + tag + ".png");
            UI().PressedNoThankGetNewWeaponPanel();

            // The last page: the special bows, no lottery there.
            store.scroll->ShowPage(store.scroll->pageCount() - 1);
            Seconds(0.5f);
            EXPECT_FALSE(store.scroll->unlock->gameObject()->activeSelf());
            textlook::Shot(*world, w, h, "bowstore_last_" + tag + ".png");
            store.PressedBowBtnBowStorePanel(store.bowUI[kChristmasBow1]);
            Seconds(0.3f);
            EXPECT_TRUE(store.infoCharBowStorePanel->activeSelf());
            if (extras) textlook::Shot(*world, w, h, "bowstore_info_" + tag + ".png");
            world.reset();
            engine::World::SetCurrent(nullptr);
        }
    }
}

} // namespace
