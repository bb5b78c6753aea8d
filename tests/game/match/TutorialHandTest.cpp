// The two tutorials in the real game scene: the first match's hand, whose one shot lands on the
// enemy on either layout, with its caption; and the item tutorial's cards and timed steps.
#include <gtest/gtest.h>

#include "engine/draw/SpriteRenderer.h"
#include "game/combat/BowScript.h"
#include "game/match/MatchFixture.h"
#include "game/presentation/LanguageManager.h"
#include "game/match/TutorialHand.h"

using namespace game;
using GPV = GamePlayVariable;

namespace {

bool Shown(engine::GameObject* o) { return o && o->activeInHierarchy(); }

class Tutorials : public matchtest::MatchTest {
  protected:
    static StickMan* FirstEnemy() {
        for (engine::Transform* c : M().characterTF->children())
            if (auto* s = c->gameObject()->GetComponent<StickMan>(); s && !s->isPlayer && !s->isBoss)
                return s;
        return nullptr;
    }
};

TEST_F(Tutorials, TheHandsShotLandsOnTheEnemyOnEitherLayout) {
    struct Case {
        int control;
        uint64_t seed;
    } cases[] = {{0, 7}, {0, 21}, {1, 7}, {1, 33}};
    for (const Case& c : cases) {
        SetUp();
        engine::Random::Seed(c.seed);
        engine::PlayerPrefs::SetInt(GPV::isPlayTutorial, 0);
        engine::PlayerPrefs::SetInt(GPV::control, c.control);
        Boot();
        UI().PressedModeCampainBtnMainPanel();
        Frames(1);
        StickMan* enemy = FirstEnemy();
        ASSERT_TRUE(enemy) << c.seed;
        const float hp = enemy->curHp;
        bool hit = false;
        for (int f = 0; f < 6 * 60 && !hit; ++f) {
            Frames(1);
            StickMan* now = FirstEnemy();
            hit = now != enemy || enemy->isDie || enemy->curHp < hp;
        }
        EXPECT_TRUE(hit) << "control " << c.control << ", seed " << c.seed;
        EXPECT_EQ(engine::PlayerPrefs::GetInt(GPV::arrowShootedCount, 0), 1) << c.seed;
        TearDown();
    }
}

TEST_F(Tutorials, TheHandIsDrawnAsAHandWithItsCaptionWhileItPlays) {
    engine::PlayerPrefs::SetInt(GPV::isPlayTutorial, 0);
    engine::PlayerPrefs::SetInt(GPV::language, 1);
    Boot();
    UI().PressedModeCampainBtnMainPanel();
    Seconds(1.2f);
    ASSERT_TRUE(Shown(UI().tay1));
    auto* hand = UI().tay1->GetComponent<HandSprite>();
    ASSERT_TRUE(hand);
    EXPECT_TRUE(hand->pressed);
    EXPECT_TRUE(hand->isActiveAndEnabled());
    EXPECT_FALSE(UI().tay1->GetComponent<engine::SpriteRenderer>()->enabled()); // not the faint ring
    ASSERT_TRUE(UI().tay0->GetComponent<HandSprite>());
    EXPECT_FALSE(UI().tay0->GetComponent<HandSprite>()->pressed);
    ASSERT_TRUE(UI().tutorialCaption);
    EXPECT_TRUE(Shown(UI().tutorialCaption->gameObject()));
    EXPECT_EQ(UI().tutorialCaption->text, LanguageManager::ExtraText("tutorialCaption"));
    EXPECT_NE(UI().tutorialCaption->text.find("Потяните"), std::string::npos);
    Seconds(5);
    EXPECT_EQ(GC().isPlayTutorial, 1);
    EXPECT_FALSE(Shown(UI().tutorialCaption->gameObject()));
}

TEST_F(Tutorials, TheItemCardsLeadToAnExactShotOrToTheHealButton) {
    Boot();
    UI().PressedModeCampainBtnMainPanel();
    Frames(2);
    ASSERT_TRUE(M().tutorialItem && M().tutorialItem1 && M().tutorialItem2 && M().bgTutorialItem);
    struct Case {
        bool hurt;
        float after;
        int autoExactly;
        bool secondCard;
    } cases[] = {{false, 1.5f + 1.1f, 1, false}, {true, 1.5f + 2.1f, 2, true}};
    for (const Case& c : cases) {
        M().autoExactly = 0;
        StickMan* p = M().player1.get();
        ASSERT_TRUE(p);
        p->curHp = c.hurt ? p->hp - 1 : p->hp;
        // A draw in progress when the cards come up is dropped.
        p->isClick = true;
        p->bow->isInitial = false;
        M().bgTutorialItem->SetActive(true);
        M().tutorialItem->SetActive(true);
        M().tutorialItem1->SetActive(true);
        M().tutorialItem2->SetActive(false);
        Frames(1);
        EXPECT_FALSE(p->isClick);
        EXPECT_TRUE(p->bow->isInitial);
        Seconds(1.0f);
        EXPECT_EQ(M().autoExactly, 0) << c.hurt;
        Seconds(c.after - 1.0f);
        EXPECT_EQ(M().autoExactly, c.autoExactly) << c.hurt;
        EXPECT_EQ(Shown(M().tutorialItem2), c.secondCard) << c.hurt;
        EXPECT_NE(Shown(M().tutorialItem1), c.secondCard) << c.hurt;
        M().tutorialItem->SetActive(false);
        M().bgTutorialItem->SetActive(false);
    }
}

} // namespace
