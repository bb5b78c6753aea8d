// The two tutorials in the real game scene: the first match's hand, whose one shot lands on the
// enemy on either layout, with its caption; and the item tutorial's cards and timed steps.
#include <gtest/gtest.h>

#include "engine/draw/SpriteRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/draw/Renderer.h"
#include <filesystem>
#include "game/combat/BowScript.h"
#include "game/match/MatchFixture.h"
#include "game/presentation/LanguageManager.h"
#include "game/match/TutorialHand.h"

using namespace game;
using GPV = GamePlayVariable;

namespace {

// Plays both tutorials in the booted game scene, starting each match through the campaign button
// and then stepping frames. What the player would see is read from the UI and match objects, and
// what is saved from PlayerPrefs. Settings such as control side and language are written before
// Boot. Tests that walk through several window sizes or languages rebuild the scene for each case,
// so that one case leaves nothing behind for the next. This helper counts a null object as not
// shown, and an active one only if its parents are active too.
bool Shown(engine::GameObject* o) { return o && o->activeInHierarchy(); }

class Tutorials : public matchtest::MatchTest {
  protected:
    // Walks the direct children of the character root and returns the first fighter that is
    // neither player nor boss, or null when there is none.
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
        // Seeded before Boot, so that the random choices made while the match is set up repeat for
        // a given case.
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
        // Six seconds at 60 frames each is the limit; the loop stops at the first hit.
        for (int f = 0; f < 6 * 60 && !hit; ++f) {
            Frames(1);
            StickMan* now = FirstEnemy();
            // The pointer is compared first: if the enemy has left the scene, or another stands
            // first, that already counts as a hit and the old pointer is not read. Otherwise death
            // or any loss of health counts.
            hit = now != enemy || enemy->isDie || enemy->curHp < hp;
        }
        EXPECT_TRUE(hit) << "control " << c.control << ", seed " << c.seed;
        // Exactly one arrow, so a hit reached by a second try would fail.
        EXPECT_EQ(engine::PlayerPrefs::GetInt(GPV::arrowShootedCount, 0), 1) << c.seed;
        TearDown();
    }
}

TEST_F(Tutorials, TheHandIsDrawnAsAHandWithItsCaptionWhileItPlays) {
    engine::PlayerPrefs::SetInt(GPV::isPlayTutorial, 0);
    engine::PlayerPrefs::SetInt(GPV::language, 1);
    Boot();
    UI().PressedModeCampainBtnMainPanel();
    // Late enough for the pressing hand to be on screen: tay1 carries the pressed drawing, tay0
    // the open one.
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
    // A word of the Russian text itself, since the comparison above would also pass if both sides
    // fell back to another language.
    EXPECT_NE(UI().tutorialCaption->text.find("Потяните"), std::string::npos);
    // By now the hand has finished, which marks the tutorial as played and takes the caption away.
    Seconds(5);
    EXPECT_EQ(GC().isPlayTutorial, 1);
    EXPECT_FALSE(Shown(UI().tutorialCaption->gameObject()));
}

TEST_F(Tutorials, TheItemCardsLeadToAnExactShotOrToTheHealButton) {
    Boot();
    UI().PressedModeCampainBtnMainPanel();
    Frames(2);
    ASSERT_TRUE(M().tutorialItem && M().tutorialItem1 && M().tutorialItem2 && M().bgTutorialItem);
    // "after" is the time from the first frame with the cards to the check. A healthy player gets
    // autoExactly 1 by 2.6 s with the first card still up; a hurt one gets 2 by 3.6 s with the
    // second card in its place.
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
        // One point below full health is enough to take the hurt path.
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
        // Checked early as well, so that a value set as soon as the cards appear would fail.
        Seconds(1.0f);
        EXPECT_EQ(M().autoExactly, 0) << c.hurt;
        // Waits only for the rest: 1.6 s or 2.6 s more.
        Seconds(c.after - 1.0f);
        EXPECT_EQ(M().autoExactly, c.autoExactly) << c.hurt;
        EXPECT_EQ(Shown(M().tutorialItem2), c.secondCard) << c.hurt;
        // Together with the line above: one card is shown and the other hidden, never both.
        EXPECT_NE(Shown(M().tutorialItem1), c.secondCard) << c.hurt;
        // Hidden again so that the next case's SetActive(true) is a real activation and its timed
        // steps start over.
        M().tutorialItem->SetActive(false);
        M().bgTutorialItem->SetActive(false);
    }
}

} // namespace

namespace {

// The second item card's arrow points at the HEAL button from above: wholly above its face, its tip
// close to the button's top and over it, at 16:9 and 4:3 and on both sides.
TEST_F(Tutorials, TheHealCardsArrowPointsAtTheHealButton) {
    struct Case {
        int w, h, control, language;
    } cases[] = {{1280, 720, 0, 0}, {960, 720, 0, 3}, {1280, 720, 1, 3}, {960, 720, 1, 0}, {2560, 1080, 0, 0}};
    for (const Case& c : cases) {
        // Closes the scene opened by the framework or by the previous case before opening a new
        // one, so the calls stay in pairs; the framework's own TearDown closes the last.
        TearDown();
        SetUp();
        engine::PlayerPrefs::SetInt(GamePlayVariable::control, c.control);
        engine::PlayerPrefs::SetInt(GamePlayVariable::language, c.language);
        engine::Screen::ApplyWindowSize(c.w, c.h);
        Boot();
        UI().PressedModeCampainBtnMainPanel();
        Frames(2);
        M().tutorialItem->SetActive(true);
        M().tutorialItem2->SetActive(true);
        Frames(2);
        const std::string what = std::to_string(c.w) + "x" + std::to_string(c.h) + " side " + std::to_string(c.control);
        engine::Rect arrow =
            M().tutorialItem2->transform()->Find("arrow")->gameObject()->GetComponent<engine::RectTransform>()->ScreenRect();
        engine::Rect heal = UI().healImgModeCampainPanel->GetComponent<engine::RectTransform>()->ScreenRect();
        // Screen y grows downwards, so y + h is the arrow's lower edge and heal.y the button's
        // top.
        EXPECT_LE(arrow.y + arrow.h, heal.y) << what << ": the arrow sits on the button's face";
        // The gap allowed grows with the window: under 57.6 pixels at a height of 720, under 86.4
        // at 1080.
        EXPECT_LT(heal.y - (arrow.y + arrow.h), 0.08f * c.h) << what << ": the arrow is far from the button";
        const float mid = arrow.x + arrow.w / 2;
        // The arrow's middle must fall within the central half of the button's width.
        EXPECT_GT(mid, heal.x + heal.w * 0.25f) << what;
        EXPECT_LT(mid, heal.x + heal.w * 0.75f) << what;
        // Saves a picture for a person to look at, in "shots" beside the test program. Only the
        // writing is checked. Size and side make the file name, for example
        // heal_card_960x720_side1.png, so cases that differ in language alone would overwrite each
        // other.
        auto r = engine::Renderer::CreateOffscreen(c.w, c.h);
        engine::RenderWorld(*world, *r);
        std::filesystem::path dir = std::filesystem::path(QUIVER_BINARY).parent_path() / "shots";
        std::filesystem::create_directories(dir);
        std::string err;
        EXPECT_TRUE(r->Capture().SavePng(dir / ("heal_card_" + std::to_string(c.w) + "x" + std::to_string(c.h) +
                                                "_side" + std::to_string(c.control) + ".png"),
                                         &err));
    }
}

} // namespace

namespace {

// With the mouse the heal card says to press HEAL; once a touch screen's finger has pressed, to tap
// it. In each language, the words from its own table.
TEST_F(Tutorials, TheHealCardSpeaksOfTheMouseUntilAFingerTouches) {
    struct Case {
        int language;
        const char* mouseWord; // a word the mouse's wording has and the finger's does not
        const char* fingerWord;
    } cases[] = {{0, "Press HEAL", "Tap HEAL"}, {1, "Нажмите", "Коснитесь"}, {2, "Klicke", "Tippe"},
                 {3, "点击", "轻触"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        TearDown();
        SetUp();
        engine::PlayerPrefs::SetInt(GamePlayVariable::language, c.language);
        Boot();
        engine::UIText* card =
            M().tutorialItem2->transform()->Find("Text")->gameObject()->GetComponent<engine::UIText>();
        // Reads the card's text afresh at each call, so the same check serves before and after the
        // touches.
        auto has = [&](const char* word) { return card->text.find(word) != std::string::npos; };
        EXPECT_TRUE(has(c.mouseWord)) << card->text;
        EXPECT_FALSE(has(c.fingerWord)) << card->text;
        // The mouse (touch 0) changes nothing.
        engine::Input::PressDown(0, {640, 300});
        engine::Input::BeginFrame();
        Frames(1);
        engine::Input::Release(0, {640, 300});
        engine::Input::BeginFrame();
        Frames(1);
        EXPECT_TRUE(has(c.mouseWord)) << card->text;
        // Any touch number but 0 stands for a finger; one press and release is enough.
        engine::Input::PressDown(1, {640, 300});
        engine::Input::BeginFrame();
        Frames(1);
        engine::Input::Release(1, {640, 300});
        engine::Input::BeginFrame();
        Frames(1);
        // Checked after the release: the finger's wording stays once the finger is gone.
        EXPECT_TRUE(has(c.fingerWord)) << card->text;
        // Input outlives the scene, and the next case expects the mouse's wording at its start.
        engine::Input::Reset();
    }
}

} // namespace
