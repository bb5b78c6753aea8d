// Touches on the match's own buttons, in the real game scene: the interface takes its touches
// before the player's touch control reads them, so a press on a button never draws the bow.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/Game.h"
#include "game/combat/BowScript.h"
#include "game/combat/StickMan.h"
#include "game/match/Manager.h"
#include "game/state/GameController.h"
#include "game/state/GamePlayVariable.h"
#include "game/state/LoadingManager.h"
#include "game/frontend/UIManager.h"

namespace fs = std::filesystem;

namespace {

using engine::Input;
using engine::Vec2;

// One sixtieth of a second in engine ticks, so a loop of 600 frames covers ten seconds of game
// time.
constexpr engine::Ticks kFrame = engine::kTicksPerSecond / 60;

// Builds the real game in this process, with a store on disk, and steps it by hand until a
// campaign match accepts input. A test feeds touches through Input and calls Frame for the game to
// see them. The date and the random seed are fixed so that runs start alike.
class MatchButtons : public ::testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/quiver-buttons-XXXXXX";
        dir = mkdtemp(tmpl);
        ASSERT_TRUE(store.Open(dir));
        // The store has to be installed before the defaults are written, because they go through
        // PlayerPrefs.
        engine::PlayerPrefs::Install(&store);
        engine::Clock::SetToday(engine::Date{2026, 12, 22});
        engine::Screen::resolutionRule = nullptr;
        engine::Screen::ApplyWindowSize(1280, 720);
        engine::Random::Seed(5);
        Input::Reset();
        game::LoadingManager::WriteFirstRunDefaults();
        // Set after the defaults, so they cannot write over it.
        engine::PlayerPrefs::SetInt(game::GamePlayVariable::isPlayTutorial, 1);
        world = std::make_unique<engine::World>();
        // The world is made current before the game is installed and the loading scene is asked
        // for; TearDown undoes this in the other direction.
        engine::World::SetCurrent(world.get());
        game::InstallGame(*world);
        world->LoadScene(game::kLoadingScene);
        // Waits for the loading scene to lead to the interface. The count bounds the wait, so a
        // scene that does not arrive ends in a failure at StartCampaign or Ready and not in a
        // hang.
        for (int f = 0; f < 600 && !game::UIManager::instance; ++f) Frame();
        Frame();
        std::string error;
        ASSERT_TRUE(game::StartCampaign(error)) << error;
        // The match is on once the player can shoot and the item bar is up.
        for (int f = 0; f < 600 && !Ready(); ++f) Frame();
        ASSERT_TRUE(Ready());
    }
    void TearDown() override {
        Input::Reset();
        // The world goes first, while it is still current and the store is installed and open, so
        // whatever its objects do as they are destroyed still finds both. The store is closed only
        // after PlayerPrefs has let go of it.
        world.reset();
        engine::World::SetCurrent(nullptr);
        engine::PlayerPrefs::Install(nullptr);
        store.Close();
        engine::Clock::SetToday(std::nullopt);
        fs::remove_all(dir);
    }
    void Frame() {
        // BeginFrame comes before the world's step, and a touch is fed in before Frame is called,
        // so the step that follows is the one that sees it.
        Input::BeginFrame();
        world->Frame(kFrame);
        if (store.HasPendingChanges()) store.Commit();
        // drew only ever turns true here, so a draw that lasts a single frame in the middle of a
        // stroke is still caught. A test clears it before the stroke it wants to judge.
        if (game::StickMan* p = Player(); p && p->bow && (p->isClick || p->bow->drawingBow)) drew = true;
    }
    static game::StickMan* Player() {
        return game::Manager::instance ? game::Manager::instance->player1.get() : nullptr;
    }
    // The pointers are tested before what they point to, so this can be called on any frame, even
    // before the match exists. It asks for a running game, a living player who can fire with a bow
    // that is set up, and a visible heal button.
    static bool Ready() {
        game::StickMan* p = Player();
        game::GameController* gc = game::GameController::instance;
        game::UIManager* ui = game::UIManager::instance;
        return gc && gc->stateGame == game::StateGame::RunningGame && p && p->bow && p->canFire &&
               !p->isDie && p->bow->isInitial && ui && ui->healImgModeCampainPanel &&
               ui->healImgModeCampainPanel->gameObject()->activeInHierarchy();
    }
    // Needs the interface and its heal panel to exist, so call it after Ready. The canvas and the
    // rectangle are brought up to date before the centre is read, since a stale layout would put
    // the touch beside the button.
    static Vec2 HealCentre() {
        auto* rect = game::UIManager::instance->healImgModeCampainPanel->gameObject()
                         ->GetComponent<engine::RectTransform>();
        rect->canvas()->Refresh();
        rect->ForceUpdate();
        return rect->ScreenRect().center();
    }
    // Press at `from`, move in steps to `to`, release there; frames to settle after.
    void Stroke(Vec2 from, Vec2 to) {
        Input::PressDown(0, from);
        Frame();
        // Twelve even steps, the last exactly at the end point. From 760, 300 to 540, 420 the
        // third step is at 705, 330. A tap has equal ends, so its moves stay in place.
        for (int i = 1; i <= 12; ++i) {
            Input::MoveTo(0, engine::Lerp(from, to, static_cast<float>(i) / 12.0f));
            Frame();
        }
        Input::Release(0, to);
        for (int i = 0; i < 3; ++i) Frame();
    }

    fs::path dir;
    engine::Prefs store;
    std::unique_ptr<engine::World> world;
    bool drew = false;
};

TEST_F(MatchButtons, APressOnHealIsNeverADrawOfTheBow) {
    game::GameController* gc = game::GameController::instance;
    // Taken once and used for all the cases, so the button is expected to stay where it is during
    // the match.
    const Vec2 heal = HealCentre();
    const Vec2 stage{760, 300}; // open sky between the fighters
    struct Case {
        const char* name;
        Vec2 from, to;
        bool fires, heals;
    } const cases[] = {
        // The control: the same stroke from the stage is a shot.
        {"stroke on the stage", stage, stage + Vec2{-220, 120}, true, false},
        {"tap on heal", heal, heal, false, true},
        {"press on heal, drag onto the stage", heal, stage, false, false},
        {"press on heal, drag along the stage", heal, heal + Vec2{300, -350}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The stroke before may have left the player unable to fire for a while, so each case
        // waits until the match accepts input again.
        for (int f = 0; f < 600 && !Ready(); ++f) Frame();
        ASSERT_TRUE(Ready());
        // The counts run on from case to case, so each case compares with its own starting values.
        // A shot raises countArrow and a heal lowers heal.
        int arrows = gc->countArrow, heals = gc->heal;
        drew = false;
        Stroke(c.from, c.to);
        EXPECT_EQ(drew, c.fires);
        EXPECT_EQ(gc->countArrow > arrows, c.fires);
        EXPECT_EQ(gc->heal < heals, c.heals);
    }
}

// Follows two touches with different ids: finger 1 starts a draw, finger 2 taps heal, and finger 1
// then finishes the shot. The draw must keep its starting point throughout, and only the lift of
// finger 1 may shoot.
TEST_F(MatchButtons, ASecondFingerOnHealLeavesTheFirstFingersDrawAlone) {
    game::GameController* gc = game::GameController::instance;
    game::StickMan* p = Player();
    const Vec2 heal = HealCentre();
    const Vec2 from{760, 300}, to{560, 420};
    Input::PressDown(1, from);
    Frame();
    Input::MoveTo(1, {700, 340});
    Frame();
    ASSERT_TRUE(p->isClick);
    // A copy of the point where the draw began; had the tap on heal been taken as a new press,
    // startPos would have moved.
    const engine::Vec3 start = p->bow->startPos;
    int arrows = gc->countArrow, heals = gc->heal;
    // Finger 2 taps heal while finger 1 is held.
    Input::PressDown(2, heal);
    // A frame between press and release lets the game see finger 2 go down and come up as separate
    // steps.
    Frame();
    Input::Release(2, heal);
    Frame();
    Frame();
    EXPECT_EQ(gc->heal, heals - 1) << "the tap healed";
    EXPECT_EQ(gc->countArrow, arrows) << "lifting the finger on heal shot an arrow";
    EXPECT_TRUE(p->isClick) << "the draw was dropped";
    EXPECT_EQ(p->bow->startPos.x, start.x) << "the draw restarted on the heal button";
    EXPECT_EQ(p->bow->startPos.y, start.y);
    // Finger 1 goes on drawing and shoots where it lifts.
    Input::MoveTo(1, to);
    Frame();
    Input::Release(1, to);
    Frame();
    Frame();
    // Exactly one more arrow than before both touches: the tap added none, and the lift of finger
    // 1 added one.
    EXPECT_EQ(gc->countArrow, arrows + 1);
}

} // namespace
