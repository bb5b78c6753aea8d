// The match's pause and the panels' keys in the real game scene: Escape from every panel goes where
// its back button goes, Enter presses the main button, a pause freezes the two-player clock and a
// flying arrow to the bit, and the window's focus loss and F3 arrive through the app's event function.
#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/RecordSession.h"
#include "engine/core/Input.h"
#include "engine/ui/EventSystem.h"
#include "game/combat/Arrow.h"
#include "game/combat/BowScript.h"
#include "game/match/MatchFixture.h"
#include "game/match/Mode2PlayerController.h"
#include "game/match/PausePanel.h"
#include "game/match/ReviveController.h"
#include "game/services/DesktopNative.h"
#include "game/services/Services.h"
#include "game/presentation/MoveMobile.h"
#include "game/presentation/ShowFps.h"
#include "game/presentation/StageFit.h"
#include "engine/draw/Camera.h"
#include "engine/ui/Canvas.h"

using namespace game;
using engine::Input;
using engine::Key;

namespace {

// Plays the real game scene frame by frame, feeding keys through engine::Input, and checks which
// panel is shown, whether the match is paused and where the clock and arrow stand. Keys go in by
// Press or KeyEvent and take effect in the frames that Run steps; window events go through
// app::HandleEvent instead. Input and the services configuration are shared by the whole process,
// so SetUp and TearDown reset them around the world. Tests that need several matches call TearDown
// and SetUp themselves between them, which gives each match a fresh start.
class Pause : public matchtest::MatchTest {
  public:
    void SetUp() override {
        MatchTest::SetUp();
        Input::Reset();
    }
    void TearDown() override {
        Input::Reset();
        // Undoes the setting made by the sponsored video test, which would otherwise carry over
        // into the next one.
        ConfigureServices("", false);
        MatchTest::TearDown();
    }
    // Frames as the program runs them: the keys fed reach engine::Input first.
    void Run(int n) {
        for (int i = 0; i < n; ++i) {
            Input::BeginFrame();
            world->Frame(matchtest::kFrame);
        }
    }
    // Takes two frames, one with the key down and one with it up, so a second Press of the same
    // key counts as a new press and not as a held key.
    void Press(Key k) {
        Input::KeyEvent(k, true);
        Run(1);
        Input::KeyEvent(k, false);
        Run(1);
    }
    // A null object counts as hidden, and so does an active one under an inactive parent.
    static bool Shown(engine::GameObject* o) { return o && o->activeInHierarchy(); }
    static PausePanel& P() { return *PausePanel::instance; }
    // Gives the scene path of the panel that currently receives the keys, or an empty string when
    // there is none.
    static std::string KeyPanel() {
        engine::EventSystem::KeyPanel top;
        engine::World::current()->Service<engine::EventSystem>().TopmostPanel(top);
        return top.root ? top.root->Path() : "";
    }
    // The first arrow player 1 looses from a held draw key, flying.
    Arrow* Shoot() {
        Input::KeyEvent(Key::LeftShift, true);
        Run(40);
        // Taken while the key is still held, because letting go looses the arrow and the bow need
        // not hold it afterwards.
        Arrow* a = M().player1->bow->currentArrow.get();
        Input::KeyEvent(Key::LeftShift, false);
        Run(1);
        // Null tells the caller that the shot never left the bow.
        return a && a->isFly ? a : nullptr;
    }
};

struct Sample {
    float clock;
    engine::Vec3 arrow;
    bool player2Armed; // player 2's bow holds its next arrow, undrawn
    // The clock is compared with plain float equality, without tolerance: a pause that let even a
    // sliver of time through would show.
    bool operator==(const Sample&) const = default;
};

TEST_F(Pause, EscapeFreezesTheTwoPlayerClockAndAFlyingArrowAndResumeGoesOnToTheBit) {
    // The same match twice, once paused for two seconds a few frames into the arrow's flight: after
    // every frame of play (the paused ones left out) the clock and the arrow are where they are in
    // the match that never paused.
    auto play = [&](bool pause) {
        Boot();
        UI().PressedMode2PlayerBtnMainPanel();
        Run(10);
        Arrow* a = Shoot();
        EXPECT_NE(a, nullptr);
        std::vector<Sample> seen;
        auto now = [&] {
            return Sample{Mode2PlayerController::instance->timePlayCurMode2Player,
                          a->transform()->position()};
        };
        // Records only frames after which the world is not paused, so the two runs line up by
        // frames played and not by frames stepped.
        auto frame = [&] {
            Run(1);
            if (!world->paused()) seen.push_back(now());
        };
        for (int i = 0; i < 6; ++i) frame();
        if (pause) {
            Input::KeyEvent(Key::Escape, true);
            frame(); // Escape opens the panel; this frame still plays
            EXPECT_TRUE(Shown(UI().pausePanel));
            // Taken after the frame that opened the panel, since that frame still moves the match;
            // a sample from before it would differ from the frozen state.
            Sample frozen = now();
            // Released here so that the later Escape is a fresh press, which closes the panel.
            Input::KeyEvent(Key::Escape, false);
            // Player 2's draw key, pressed and let go while paused, reaches nobody.
            for (int i = 0; i < 60; ++i) frame();
            Input::KeyEvent(Key::RightShift, true);
            for (int i = 0; i < 30; ++i) frame();
            Input::KeyEvent(Key::RightShift, false);
            for (int i = 0; i < 30; ++i) frame();
            EXPECT_TRUE(world->paused());
            // 60, 30 and 30 frames have passed since the sample, 120 in all, and neither the clock
            // nor the arrow may have moved.
            EXPECT_EQ(now(), frozen);
            EXPECT_EQ(KeyPanel(), "UIManager/pausePanel");
            Input::KeyEvent(Key::Escape, true); // Resume, as the panel's cancel button
            frame();
            EXPECT_FALSE(Shown(UI().pausePanel));
            EXPECT_FALSE(P().isPaused());
            Input::KeyEvent(Key::Escape, false);
        }
        while (seen.size() < 30) frame();
        // Both runs stop at 30 recorded frames, however many were spent paused, so the lists can
        // be compared index by index.
        return seen;
    };
    std::vector<Sample> paused = play(true);
    // The second run must begin from the same state as the first, or the samples would differ for
    // reasons other than the pause.
    TearDown();
    SetUp();
    std::vector<Sample> straight = play(false);
    ASSERT_EQ(paused.size(), straight.size());
    for (size_t i = 0; i < paused.size(); ++i) {
        EXPECT_EQ(paused[i].clock, straight[i].clock) << "frame " << i;
        EXPECT_EQ(paused[i].arrow, straight[i].arrow) << "frame " << i;
        EXPECT_EQ(paused[i].player2Armed, straight[i].player2Armed) << "frame " << i;
    }
    // Without this an arrow that stood still in both runs would pass every comparison above.
    EXPECT_NE(straight.front().arrow, straight.back().arrow) << "the arrow was flying";
}

TEST_F(Pause, EscapeOnEachPanelGoesWhereItsBackButtonGoes) {
    // Each case opens a panel, names the path that must then receive the keys, and says what must
    // be true once Escape has been pressed. The last one expects Escape to change nothing.
    struct Case {
        const char* name;
        std::function<void(Pause&)> open;
        const char* keyPanel;
        std::function<bool()> after;
    } cases[] = {
        {"campaign lost: home",
         [](Pause&) {
             UI().PressedModeCampainBtnMainPanel();
             UI().OnLoseGameModeCampain();
             M().OnEndLoseGameCampain();
         },
         "UIManager/endLoseModeCampainPanel",
         [] { return Shown(UI().mainPanel) && !Shown(UI().endLoseModeCampainPanel); }},
        {"level won: home",
         [](Pause&) {
             UI().PressedModeCampainBtnMainPanel();
             M().OnEndWinGameCampain();
         },
         "UIManager/endWinModeCampainPanel",
         [] { return Shown(UI().mainPanel) && !Shown(UI().endWinModeCampainPanel); }},
        {"two players ended: home",
         [](Pause& t) {
             UI().PressedMode2PlayerBtnMainPanel();
             t.Run(2);
             // No match is played to its end here, so the state is set by hand before the end
             // panel is called up.
             GC().stateGame = StateGame::EndGame;
             UI().OnEndGamePvP();
         },
         "UIManager/endgamePvPPanel", [] { return Shown(UI().mainPanel) && !Shown(UI().endgamePvPPanel); }},
        {"revive offer: no thanks",
         [](Pause& t) {
             UI().PressedModeCampainBtnMainPanel();
             ReviveController::instance->OnStart();
             t.Run(200);
         },
         "UIManager/revivePanel",
         [] { return Shown(UI().endLoseModeCampainPanel) && !Shown(UI().revivePanel); }},
        {"two-player match: pause",
         [](Pause& t) {
             UI().PressedMode2PlayerBtnMainPanel();
             t.Run(2);
         },
         "UIManager/mode2PlayerPanel", [] { return Shown(UI().pausePanel) && P().isPaused(); }},
        {"pause: resume",
         [](Pause& t) {
             UI().PressedMode2PlayerBtnMainPanel();
             t.Run(2);
             P().Pause();
             t.Run(1);
         },
         "UIManager/pausePanel",
         [] { return !Shown(UI().pausePanel) && !P().isPaused() && Shown(UI().mode2PlayerPanel); }},
        {"main panel: nothing", [](Pause&) {}, "UIManager/mainPanel",
         [] { return Shown(UI().mainPanel) && !Shown(UI().pausePanel); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Boot();
        c.open(*this);
        Run(1);
        EXPECT_EQ(KeyPanel(), c.keyPanel);
        Press(Key::Escape);
        Run(1);
        EXPECT_TRUE(c.after());
        // Leaves the next case a new world and no held keys. The calls stay paired: the SetUp
        // after the last case is undone by the TearDown that GoogleTest runs itself.
        TearDown();
        SetUp();
    }
}

TEST_F(Pause, TheSponsoredVideosCloseAnswersEscapeAndNoPauseOpensUnderIt) {
    // Configured before Boot, so the scene starts with the video service already chosen.
    ConfigureServices("video", true);
    Boot();
    UI().PressedModeCampainBtnMainPanel();
    ReviveController::instance->OnStart();
    Run(2);
    ReviveController::instance->PressedReviveBtn();
    Run(3);
    engine::GameObject* video = world->Find("SponsoredVideo");
    // Also stops the test when Find returned null, since Shown treats that as hidden.
    ASSERT_TRUE(Shown(video));
    EXPECT_FALSE(P().CanPause()) << "the video is over the match";
    // One Escape may close only the topmost thing. If it also reached what lies below, the revive
    // offer would be refused or the pause panel would open, and the checks below look for both.
    Press(Key::Escape);
    Run(2);
    EXPECT_FALSE(Shown(video));
    EXPECT_FALSE(Shown(UI().pausePanel));
    EXPECT_TRUE(Shown(UI().revivePanel)) << "closed early: the offer stays, with its refusal";
}

TEST_F(Pause, EnterPressesThePanelsMainButton) {
    // There is no panel path here: the cases check only where Enter leads, which for the main
    // panel is a running campaign and for an ended match a new one.
    struct Case {
        const char* name;
        std::function<void(Pause&)> open;
        std::function<bool()> after;
    } cases[] = {
        {"main panel: the campaign starts", [](Pause&) {},
         [] { return GC().stateGame == StateGame::RunningGame && Shown(UI().modeCampainPanel); }},
        {"campaign lost: again",
         [](Pause&) {
             UI().PressedModeCampainBtnMainPanel();
             UI().OnLoseGameModeCampain();
             M().OnEndLoseGameCampain();
         },
         [] { return GC().stateGame == StateGame::RunningGame && !Shown(UI().endLoseModeCampainPanel); }},
        {"two players ended: replay",
         [](Pause& t) {
             UI().PressedMode2PlayerBtnMainPanel();
             t.Run(2);
             GC().stateGame = StateGame::EndGame;
             UI().OnEndGamePvP();
         },
         [] {
             return GC().stateGame == StateGame::RunningGame && !Shown(UI().endgamePvPPanel) &&
                    Shown(UI().mode2PlayerPanel);
         }},
        {"pause: resume",
         [](Pause& t) {
             UI().PressedMode2PlayerBtnMainPanel();
             t.Run(2);
             P().Pause();
             t.Run(1);
         },
         [] { return !P().isPaused() && !Shown(UI().pausePanel); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Boot();
        c.open(*this);
        Run(1);
        Press(Key::Return);
        Run(1);
        EXPECT_TRUE(c.after());
        TearDown();
        SetUp();
    }
}

TEST_F(Pause, HomeEndsTheMatchAsTheHomeButtonsDo) {
    for (bool twoPlayers : {false, true}) {
        SCOPED_TRACE(twoPlayers ? "two players" : "campaign");
        Boot();
        if (twoPlayers)
            UI().PressedMode2PlayerBtnMainPanel();
        else
            UI().PressedModeCampainBtnMainPanel();
        Run(30);
        // Pause reports whether it took effect; without a pause the keys below would go to another
        // panel.
        ASSERT_TRUE(P().Pause());
        Run(2);
        // Two steps bring the focus to the home button. The number follows the panel's focus
        // order, so a button added ahead of it changes the count.
        Press(Key::Tab);
        Press(Key::Tab);
        EXPECT_EQ(world->Service<engine::EventSystem>().focused(), P().homeBtn);
        EXPECT_TRUE(Shown(world->Find("UIManager/pausePanel/card/homeBtn/focusRing")));
        // With a button focused, Enter presses that one. The pause panel's main button would have
        // resumed the match, as the Enter test shows.
        Press(Key::Return);
        Run(2);
        EXPECT_FALSE(P().isPaused());
        EXPECT_EQ(GC().stateGame, StateGame::StartGame);
        EXPECT_TRUE(Shown(UI().mainPanel));
        EXPECT_FALSE(Shown(UI().modeCampainPanel) || Shown(UI().mode2PlayerPanel) || Shown(UI().pausePanel));
        // The predicate accepts every fighter, so the count covers both sides and not just the
        // enemies.
        EXPECT_EQ(Count([](const StickMan&) { return true; }), 0) << "the stage is cleared";
        TearDown();
        SetUp();
    }
}

TEST_F(Pause, LosingTheWindowsFocusPausesAMatchAndF3TogglesTheCounter) {
    engine::Script script;
    AddScriptVerbs(script);
    app::PlaySession session;
    // Builds the event SDL would send. The braces zero the other fields, so only the type and the
    // window event carry meaning.
    auto window = [](Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        return e;
    };
    Boot();
    // On the main panel there is nothing to pause.
    app::HandleEvent(window(SDL_WINDOWEVENT_FOCUS_LOST), nullptr, session, &script);
    // The loss of focus is ignored here because no match is running; the same event pauses the
    // two-player match further down.
    Run(1);
    EXPECT_FALSE(Shown(UI().pausePanel));
    UI().PressedMode2PlayerBtnMainPanel();
    Run(5);
    app::HandleEvent(window(SDL_WINDOWEVENT_FOCUS_LOST), nullptr, session, &script);
    Run(1);
    EXPECT_TRUE(P().isPaused());
    // Read once the pause is confirmed, then compared exactly after 60 more frames, so regaining
    // the focus may not let any time through.
    float clock = Mode2PlayerController::instance->timePlayCurMode2Player;
    app::HandleEvent(window(SDL_WINDOWEVENT_FOCUS_GAINED), nullptr, session, &script);
    Run(60);
    EXPECT_TRUE(P().isPaused()) << "coming back leaves it paused";
    EXPECT_EQ(Mode2PlayerController::instance->timePlayCurMode2Player, clock);

    SDL_Event f3{};
    f3.type = SDL_KEYDOWN;
    f3.key.keysym.sym = SDLK_F3;
    ASSERT_NE(ShowFps::instance, nullptr);
    EXPECT_FALSE(ShowFps::instance->shown) << "hidden unless asked for";
    std::vector<bool> shown;
    // A press, a repeat of the held key, then a second press. The counter goes from hidden to
    // shown, stays shown on the repeat and is hidden again, which gives true, true, false.
    for (bool repeat : {false, true, false}) {
        f3.key.repeat = repeat ? 1 : 0;
        app::HandleEvent(f3, nullptr, session, &script);
        shown.push_back(ShowFps::instance->shown);
    }
    EXPECT_EQ(shown, (std::vector<bool>{true, true, false})) << "a held key's repeats change nothing";
}

} // namespace

namespace {

// A window that changes shape while the match is paused is refitted in the paused frame itself:
// the camera's view, the canvas's match and the stage's edge walls.
TEST_F(Pause, AResizeWhilePausedRefitsAtOnce) {
    Boot();
    UI().PressedModeCampainBtnMainPanel();
    Run(30);
    ASSERT_TRUE(P().Pause());
    Run(2);
    struct Shape {
        // Narrower than the usual 16:9, wider, upright, and back again. Each shape starts from the
        // one before, so the last also shows that the fit returns after the upright window.
        int w, h;
    } shapes[] = {{960, 720}, {2560, 1080}, {720, 1280}, {1280, 720}};
    for (const Shape& s : shapes) {
        engine::Screen::ApplyWindowSize(s.w, s.h);
        // A single frame is all the refit gets, and the match stays paused through it, so the work
        // cannot depend on play going on.
        Run(1);
        const std::string shape = std::to_string(s.w) + "x" + std::to_string(s.h);
        ASSERT_TRUE(P().isPaused()) << shape;
        engine::Camera* cam = engine::Camera::main();
        // The expected values come from the game's own fitting functions. What is tested is that
        // they were applied to the camera and the canvas, not that their formulas are right.
        EXPECT_FLOAT_EQ(cam->orthographicSize, StageFit::OrthographicSizeFor(s.w, s.h)) << shape;
        engine::Canvas* canvas = UI().GetComponent<engine::Canvas>();
        EXPECT_EQ(canvas->matchWidthOrHeight, MoveMobile::FitFor(s.w, s.h)) << shape;
        engine::Transform* right = world->Find("CreateEdge/rightCollider")->transform();
        // orthographicSize is half the view's height, and times the aspect it is half the width;
        // the wall stands one unit beyond that. A half height of 6 at 960x720 would put it at 6 *
        // 4/3 + 1 = 9.
        EXPECT_NEAR(right->position().x, cam->orthographicSize * cam->aspect() + 1, 1e-3f) << shape;
    }
}

} // namespace
