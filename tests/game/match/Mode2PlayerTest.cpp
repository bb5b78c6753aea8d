// The two-player match in the real game scene: the clock, the scoring rules on both layouts, the
// respawns with their shields, and the result panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/draw/Camera.h"
#include "engine/draw/Renderer.h"
#include "engine/ui/UIText.h"
#include "game/presentation/LanguageManager.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/core/Input.h"
#include "game/combat/FighterBuilder.h"
#include "game/combat/PlayerController.h"
#include "game/match/MatchFixture.h"
#include "game/match/Mode2PlayerController.h"
#include "game/presentation/SoundAndAudioManager.h"

using namespace game;
using engine::PlayerPrefs;
using GPV = GamePlayVariable;

namespace {

using matchtest::MatchTest;

// Plays the two-player match from the clock's plain arithmetic up to the result panel, on both
// layouts. Mode2Player boots the scene with a control setting and starts the match; its tests then
// shorten the minute by writing the elapsed time, score by hitting fighters directly, or send key
// events. Fighters are replaced when they respawn, so they are looked up again through P after
// each death. The rest covers the walls that hold a thrown body, the players' colours and which
// hand plays which archer. Some tests rebuild the fixture inside their loops to try several
// settings.
TEST(Mode2PlayerClock, ReadsMinutesAndSecondsOfWhatIsLeft) {
    struct Text {
        int time;
        const char* text;
    } texts[] = {{60, "01 00"}, {59, "00 59"}, {65, "01 05"},  {10, "00 10"},
                 {5, "00 05"},  {0, "00 00"},  {600, "10 00"}, {605, "10 05"}};
    for (const Text& t : texts) EXPECT_EQ(Mode2PlayerController::TimeText(t.time), t.text) << t.time;
    struct Shown {
        int minutes;
        float elapsed;
        int seconds;
    } shown[] = {{1, 0, 60}, {1, 0.9f, 60}, {1, 50.6f, 10}, {1, 59.99f, 1},
                 {1, 60, 0}, {1, 75, 0},    {2, 0, 60},     {2, 59.5f, 60}, // never more than a minute
                 {2, 61, 59}};
    for (const Shown& s : shown)
        EXPECT_EQ(Mode2PlayerController::ShownSeconds(s.minutes, s.elapsed), s.seconds)
            << s.minutes << " min after " << s.elapsed << " s";
}

// Shared by the tests below and by the wall tests, which add window sizes as a parameter.
class Mode2Player : public MatchTest {
  protected:
    // The control setting is saved before Boot: 0 puts player 1 on the left, 1 on the right.
    void Start(int control = 0) {
        PlayerPrefs::SetInt(GPV::control, control);
        Boot();
        UI().PressedMode2PlayerBtnMainPanel();
        Frames(1);
    }
    static Mode2PlayerController& Clock() { return *Mode2PlayerController::instance; }
    // Reads the manager's pointer at each call. A reference kept from before a respawn still means
    // the old fighter, so call this again afterwards.
    static StickMan& P(int id) { return *(id == 1 ? M().player1 : M().player2); }
    static bool Shown(engine::GameObject* o) { return o && o->activeInHierarchy(); }
    // Gives the middle of the text in screen pixels, so it can be compared with 640, half of the
    // 1280 window, whatever the text's anchors are.
    static float ScreenX(engine::UIText* t) {
        auto* rt = t->GetComponent<engine::RectTransform>();
        return rt->LocalToScreen(rt->rect().center()).x;
    }
    // Returns the clip's address, so callers compare it with an entry of the sound bank and not by
    // name.
    static const engine::AudioClip* LastSound() {
        return SoundAndAudioManager::instance->otherSource->lastPlayed();
    }
    void ScoringOn(int control);
};

TEST_F(Mode2Player, AMinuteOfNobodyShootingReadsTheClockAndEndsInADraw) {
    Start();
    EXPECT_EQ(GC().modePlay, Mode::PvP);
    EXPECT_EQ(GC().stateGame, StateGame::RunningGame);
    EXPECT_TRUE(Shown(UI().mode2PlayerPanel));
    EXPECT_FALSE(Shown(UI().mainPanel));
    EXPECT_EQ(UI().timeMode2PlayerTxt->text, "01 00");
    EXPECT_EQ(Count([](const StickMan& s) { return s.isPlayer; }), 2);
    EXPECT_LT(P(1).bodyRoot()->position().x, 0);
    EXPECT_GT(P(2).bodyRoot()->position().x, 0);
    // The colour of the first torso sprite stands for the whole look of an archer.
    auto torso = [](StickMan& s) {
        return s.gameObject()->GetComponent<FighterParts>()->torsoSprite.front()->color;
    };
    EXPECT_NE(torso(P(1)), torso(P(2))) << "the two archers must look different";
    while (Clock().timePlayCurMode2Player < 50.6f) Frames(1);
    EXPECT_EQ(UI().timeMode2PlayerTxt->text, "00 10") << "9.4 s left";
    while (Clock().timePlayCurMode2Player < 59.9f) Frames(1);
    EXPECT_FALSE(Shown(UI().endgamePvPPanel));
    EXPECT_EQ(GC().stateGame, StateGame::RunningGame);
    // The 12 frames take the clock from 59.9 s to about 60.1 s, just over the end of the minute.
    Seconds(0.2f);
    EXPECT_TRUE(Shown(UI().endgamePvPPanel));
    EXPECT_EQ(UI().timeMode2PlayerTxt->text, "00 00");
    EXPECT_EQ(GC().stateGame, StateGame::EndGame);
    EXPECT_FALSE(GC().isPlayMode2Player);
    EXPECT_EQ(UI().noticeEndgameModePvP->text, "Draw");
    EXPECT_EQ(LastSound(), SoundAndAudioManager::instance->clips().endGameDraw);
    // The end of the match clears both archers off the stage, and the lines below expect it to be
    // counted once in the saved data and once for this launch.
    EXPECT_EQ(M().characterTF->childCount(), 0);
    EXPECT_EQ(PlayerPrefs::GetInt(GPV::countPlayMode2Player, 0), 1);
    EXPECT_EQ(GC().countPlay, 1);
}

TEST_F(Mode2Player, TheResultNamesTheWinnerAndItsButtonsLeadOn) {
    struct Case {
        int score1, score2, head1, head2;
        const char* notice;
        // Tells which sound is due. In the last case the scores are level but the head hits are
        // not: the result is still a draw, so head hits do not break a tie.
        bool win;
    } cases[] = {{3, 2, 1, 0, "Player 1 wins", true},
                 {2, 3, 0, 2, "Player 2 wins", true},
                 {0, 0, 0, 0, "Draw", false},
                 {4, 4, 2, 1, "Draw", false}};
    // The match is started once; from then on each case runs in the match that the Replay button
    // of the case before has opened.
    Start();
    for (const Case& c : cases) {
        GC().score1 = c.score1;
        GC().score2 = c.score2;
        GC().headShot1 = c.head1;
        GC().headShot2 = c.head2;
        // Writing the full minute makes the next frame end the match with the scores set above, so
        // no minute has to be played.
        Clock().timePlayCurMode2Player = 60;
        Frames(1);
        ASSERT_TRUE(Shown(UI().endgamePvPPanel)) << c.notice;
        EXPECT_EQ(UI().noticeEndgameModePvP->text, c.notice);
        const SoundBank& clips = SoundAndAudioManager::instance->clips();
        EXPECT_EQ(LastSound(), c.win ? clips.endGameWin : clips.endGameDraw) << c.notice;
        EXPECT_EQ(UI().score1EndPvP->text, std::to_string(c.score1));
        EXPECT_EQ(UI().score2EndPvP->text, std::to_string(c.score2));
        EXPECT_EQ(UI().headShot1EndPvP->text, std::to_string(c.head1));
        EXPECT_EQ(UI().headShot2EndPvP->text, std::to_string(c.head2));
        // Replay: a fresh match with nothing carried over.
        UI().PressedReplayBtnEndGamePvP();
        Frames(1);
        EXPECT_FALSE(Shown(UI().endgamePvPPanel));
        EXPECT_EQ(GC().stateGame, StateGame::RunningGame);
        // One sum covers all four counters, as none of them goes below zero.
        EXPECT_EQ(GC().score1 + GC().score2 + GC().headShot1 + GC().headShot2, 0);
        EXPECT_EQ(UI().scorePlayer1TxtMode2Player->text, "0");
        EXPECT_EQ(UI().scorePlayer2TxtMode2Player->text, "0");
        EXPECT_EQ(UI().timeMode2PlayerTxt->text, "01 00");
        EXPECT_EQ(Count([](const StickMan& s) { return s.isPlayer; }), 2);
    }
    // Four cases ended four matches. The one opened by the last replay is still running and is not
    // counted yet.
    EXPECT_EQ(PlayerPrefs::GetInt(GPV::countPlayMode2Player, 0), 4);
    // Ends that running match too, because the share and home buttons belong to the result panel.
    Clock().timePlayCurMode2Player = 60;
    Frames(1);
    UI().PressedShareBtnEndGamePvP();
    UI().PressedShareBtnEndGamePvP();
    // Sharing twice from the same panel counts twice.
    EXPECT_EQ(PlayerPrefs::GetInt(GPV::countShareGame, 0), 2);
    UI().PressedHomeBtnEndGamePvP();
    Frames(1);
    EXPECT_EQ(GC().stateGame, StateGame::StartGame);
    EXPECT_TRUE(Shown(UI().mainPanel));
    EXPECT_TRUE(Shown(UI().goldPanel));
    EXPECT_FALSE(Shown(UI().endgamePvPPanel));
    EXPECT_FALSE(Shown(UI().mode2PlayerPanel));
}

// Runs one list of hits through a single match and checks after each that the points went to the
// victim's opponent. The totals add up along the list, so the order of the cases matters: the head
// hit that does not kill gives 0 points and 1 head hit, and the head kill after it brings these to
// 2 and 2.
void Mode2Player::ScoringOn(int control) {
    Start(control);
    // Player 1 stands on the left in the standard layout, on the right in the mirrored one, and
    // its score text stands with it.
    const bool p1Left = control == 0;
    EXPECT_EQ(P(1).bodyRoot()->position().x < 0, p1Left);
    EXPECT_EQ(P(2).bodyRoot()->position().x < 0, !p1Left);
    EXPECT_EQ(ScreenX(UI().scorePlayer1TxtMode2Player) < 640, p1Left);
    EXPECT_EQ(ScreenX(UI().scorePlayer2TxtMode2Player) < 640, !p1Left);
    struct Case {
        int victim;
        const char* what; // a body part, or "bomb"
        float damage;
        int score1, score2, head1, head2; // totals after the case
    } cases[] = {
        {2, "Head", 1, 0, 0, 1, 0},    // a head hit that does not kill still counts for the other player
        {2, "Head", 100, 2, 0, 2, 0},  // a head kill: 2 points
        {1, "Torso", 100, 2, 1, 2, 0}, // a body kill: 1 point
        {1, "bomb", 100, 2, 2, 2, 0},  // a blast: 1 point
        {2, "L_LegLower", 100, 3, 2, 2, 0},
    };
    for (const Case& c : cases) {
        // Kept as a pointer so that it can be compared later with whoever stands in the player's
        // place. Once the respawn has happened it is used only for its address.
        StickMan* victim = &P(c.victim);
        // A blast strikes no single body part, so it goes through GetBomb, which takes the damage
        // alone.
        if (std::string(c.what) == "bomb")
            victim->GetBomb(c.damage);
        else
            victim->GetHit(c.damage, c.what, nullptr, nullptr, 0);
        EXPECT_EQ(GC().score1, c.score1) << c.victim << " " << c.what;
        EXPECT_EQ(GC().score2, c.score2) << c.victim << " " << c.what;
        EXPECT_EQ(GC().headShot1, c.head1) << c.victim << " " << c.what;
        EXPECT_EQ(GC().headShot2, c.head2) << c.victim << " " << c.what;
        EXPECT_EQ(UI().scorePlayer1TxtMode2Player->text, std::to_string(c.score1));
        EXPECT_EQ(UI().scorePlayer2TxtMode2Player->text, std::to_string(c.score2));
        // The first case leaves its victim alive, so there is no respawn to wait for.
        if (!victim->isDie) continue;
        // Three seconds later the same player is back on its side behind a shield: 5 s for
        // player 1, 2 s for player 2.
        Seconds(2.9f);
        // After 2.9 s the place is still held by the fallen fighter; 0.2 s later it must be held
        // by a new object, not the old one healed.
        EXPECT_EQ(&P(c.victim), victim);
        Seconds(0.2f);
        StickMan& back = P(c.victim);
        ASSERT_NE(&back, victim) << c.what;
        EXPECT_EQ(back.ID, c.victim);
        EXPECT_FALSE(back.isDie);
        EXPECT_TRUE(back.isShield);
        EXPECT_EQ(back.bodyRoot()->position().x < 0, (c.victim == 1) == p1Left);
        const float shield = c.victim == 1 ? 5.0f : 2.0f;
        // The new fighter may already be up to 0.2 s old here. For player 1, 4.7 s more makes at
        // most 4.9, still under 5; the 0.4 s after that makes at least 5.1, so the shield must be
        // gone. Player 2's two seconds are bracketed in the same way.
        Seconds(shield - 0.3f);
        EXPECT_TRUE(back.isShield) << c.victim;
        Seconds(0.4f);
        EXPECT_FALSE(back.isShield) << c.victim;
        // The fallen body must have been taken away by now, or three players would be counted.
        EXPECT_EQ(Count([](const StickMan& s) { return s.isPlayer; }), 2);
    }
}

TEST_F(Mode2Player, KillsScoreForTheOtherPlayerInTheStandardLayout) { ScoringOn(0); }
TEST_F(Mode2Player, KillsScoreForTheOtherPlayerInTheMirroredLayout) { ScoringOn(1); }

TEST_F(Mode2Player, TheControlSwitchSwapsTheScoreTexts) {
    Boot();
    engine::UIText* one = UI().scorePlayer1TxtMode2Player;
    engine::UIText* two = UI().scorePlayer2TxtMode2Player;
    // The call makes the two pointers trade places, so code that writes player 1's score through
    // its pointer reaches the text on the other side.
    UI().ConvertScoreTxtMode2PlayerFollowControl();
    EXPECT_EQ(UI().scorePlayer1TxtMode2Player, two);
    EXPECT_EQ(UI().scorePlayer2TxtMode2Player, one);
}

} // namespace

namespace {

// A head kill that throws the body hard off the stage: the edge walls keep every part of it (and
// its helmet) in view until it is taken away, at every window shape.
class Mode2PlayerWalls : public Mode2Player, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(Mode2PlayerWalls, AThrownBodyStaysOnTheStage) {
    auto [w, h] = GetParam();
    // The window is set before Start, so the stage is built for this shape from the first frame.
    engine::Screen::ApplyWindowSize(w, h);
    Start();
    for (int id : {2, 1}) {
        StickMan& victim = P(id);
        victim.GetHit(100, "Head", nullptr, nullptr, 0);
        ASSERT_TRUE(victim.isDie);
        std::vector<engine::Rigidbody2D*> bodies;
        // Empty slots are skipped, and the count below then demands that none was empty, so every
        // part of the body is followed.
        for (engine::Rigidbody2D* b : victim.GetComponent<FighterParts>()->bodies)
            if (b) bodies.push_back(b);
        ASSERT_EQ(bodies.size(), size_t(FighterParts::kParts));
        // Player 2 stands on the right in this layout and is thrown to the right, player 1 to the
        // left, so each flies towards the nearer edge.
        const float away = id == 2 ? 1.0f : -1.0f;
        Frames(1);
        for (engine::Rigidbody2D* b : bodies) b->SetVelocity({away * 80, 12});
        // Stays below the three seconds after which the body is replaced, because the pointers
        // collected above are read again once this wait is over.
        Seconds(2.5f);
        engine::Camera* cam = engine::Camera::main();
        // Half the visible width is the camera's orthographic size times its aspect, so it grows
        // with the window's shape. The half unit on top allows for a part that rests right at the
        // edge.
        const float edge = cam->orthographicSize * cam->aspect() + 0.5f;
        for (engine::Rigidbody2D* b : bodies) {
            const float x = b->transform()->position().x;
            EXPECT_LT(std::abs(x), edge) << b->gameObject()->name << " of player " << id << " at " << w << "x" << h;
        }
        // Brings the total to about 3.5 s, past the respawn, so player 1's turn starts with the
        // previous body gone.
        Seconds(1.0f); // the respawn
    }
}

// Covers 16:9, 4:3 and a very wide window, since the visible width, and with it the place where
// the walls must stand, differs between them.
INSTANTIATE_TEST_SUITE_P(Windows, Mode2PlayerWalls,
                         ::testing::Values(std::pair{1280, 720}, std::pair{960, 720}, std::pair{2560, 1080}),
                         [](const auto& i) {
                             return std::to_string(i.param.first) + "x" + std::to_string(i.param.second);
                         });

} // namespace

namespace {

// Gives the hue in degrees, from 0 up to but not including 360. A grey has no hue; it returns 0
// and so avoids dividing by a zero spread.
float Hue(engine::Color c) {
    float mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b}), d = mx - mn;
    if (d <= 0) return 0;
    float h = mx == c.r ? std::fmod((c.g - c.b) / d, 6.0f) : mx == c.g ? (c.b - c.r) / d + 2 : (c.r - c.g) / d + 4;
    // Reds that lean towards blue come out negative, and adding 360 brings them into range: for
    // (1, 0, 0.5) the step above gives -0.5, which is -30 degrees and becomes 330.
    return std::fmod(h * 60 + 360, 360.0f);
}

// The result panel labels both scores in the player's language, and each player's texts (the
// score near the archer, the name, score and head hits on the result panel) share one colour, of
// that player's archer's hue. Pictures in English and Chinese, at 16:9 and 4:3, go to shots/.
TEST_F(Mode2Player, EachPlayerHasOneColourAndTheResultLabelsTheScores) {
    struct Lang {
        int language;
        const char* name;
        // Null means that no literal is expected; the Chinese label is then compared only with the
        // language manager's own text.
        const char* score;
    } langs[] = {{0, "en", "Score"}, {3, "zh", nullptr}};
    struct Shape {
        int w, h;
    } shapes[] = {{1280, 720}, {960, 720}};
    std::filesystem::path dir = std::filesystem::path(QUIVER_BINARY).parent_path() / "shots";
    std::filesystem::create_directories(dir);
    for (const Lang& lang : langs)
        for (const Shape& shape : shapes) {
            // Language and window shape have to be in place before the scene boots, so every
            // combination gets a new fixture.
            TearDown();
            SetUp();
            const std::string what = std::string(lang.name) + " " + std::to_string(shape.w);
            PlayerPrefs::SetInt(GPV::language, lang.language);
            engine::Screen::ApplyWindowSize(shape.w, shape.h);
            Start();
            for (int id : {1, 2}) {
                const engine::Color body =
                    P(id).gameObject()->GetComponent<FighterParts>()->torsoSprite.front()->color;
                const engine::Color ui = MatchUi::PlayerColor(id);
                // Hues lie on a circle, so the shorter way round counts: 355 and 10 differ by 345
                // directly but by only 15 across zero, which is within the limit of 20.
                float dh = std::abs(Hue(body) - Hue(ui));
                EXPECT_LT(std::min(dh, 360 - dh), 20.0f) << what << " player " << id;
                engine::UIText* hudScore = id == 1 ? UI().scorePlayer1TxtMode2Player : UI().scorePlayer2TxtMode2Player;
                EXPECT_EQ(hudScore->color, ui) << what;
            }
            GC().score1 = 3;
            GC().score2 = 5;
            GC().headShot2 = 2;
            // Ends the match at once with the scores set above, which also gives the saved picture
            // different numbers for the two players.
            Clock().timePlayCurMode2Player = 60;
            Frames(2);
            ASSERT_TRUE(Shown(UI().endgamePvPPanel));
            for (int id : {1, 2}) {
                const std::string k = std::to_string(id);
                auto text = [&](const std::string& name) {
                    // Widgets are looked up by name under the panel's card, and a missing one
                    // gives null, so the label is asserted before it is read.
                    engine::Transform* t = UI().endgamePvPPanel->transform()->Find("card/" + name);
                    return t ? t->gameObject()->GetComponent<engine::UIText>() : nullptr;
                };
                engine::UIText* label = text("scoreLabel" + k);
                ASSERT_TRUE(label) << what;
                EXPECT_TRUE(label->gameObject()->activeInHierarchy());
                EXPECT_EQ(label->text, LanguageManager::instance->Content().score) << what;
                if (lang.score) {
                    EXPECT_EQ(label->text, lang.score);
                }
                for (const std::string& name : {"player" + k + "EndPvP", "score" + k + "EndPvP", "headShot" + k + "EndPvP"})
                    EXPECT_EQ(text(name)->color, MatchUi::PlayerColor(id)) << what << " " << name;
            }
            // Rendered at the size the window was given, so the picture shows the layout of that
            // shape.
            auto r = engine::Renderer::CreateOffscreen(shape.w, shape.h);
            engine::RenderWorld(*world, *r);
            std::string err;
            EXPECT_TRUE(r->Capture().SavePng(
                dir / ("pvp_result_" + std::string(lang.name) + "_" + std::to_string(shape.w) + "x" +
                       std::to_string(shape.h) + ".png"),
                &err));
        }
}

} // namespace

namespace {

// The left hand's keys (Left Shift, W, S) play the archer on the left of the screen and the right
// hand's the one on the right, on both side settings; the key line names the player on each side.
TEST_F(Mode2Player, TheLeftHandsKeysPlayTheArcherOnTheLeftOnBothSides) {
    using engine::Input;
    using engine::Key;
    struct Case {
        int control;
        int leftPlayer; // the player standing on the left of the screen
        const char* line;
    } cases[] = {{0, 1, "Player 1: hold Left Shift to draw, W / S to aim     Player 2: hold Right Shift"},
                 {1, 2, "Player 2: hold Left Shift to draw, W / S to aim     Player 1: hold Right Shift"}};
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        // TearDown and SetUp leave the static key state alone, so it is cleared separately before
        // each side setting.
        Input::Reset();
        Start(c.control);
        // The ids are 1 and 2, so 3 minus one of them is the other; the same trick below finds the
        // player who must not be drawing.
        const int rightPlayer = 3 - c.leftPlayer;
        ASSERT_LT(P(c.leftPlayer).transform()->position().x, 0) << c.control;
        // rfind with position 0 can match only at the start, so this asks whether the text begins
        // with the line; whatever follows it is not checked.
        EXPECT_EQ(UI().keysTxtMode2Player->text.rfind(c.line, 0), 0u) << UI().keysTxtMode2Player->text;
        for (Key draw : {Key::LeftShift, Key::RightShift}) {
            // The key belongs to a side of the screen and not to a player number: with control 1,
            // Left Shift must move player 2.
            const int shooter = draw == Key::LeftShift ? c.leftPlayer : rightPlayer;
            Input::KeyEvent(draw, true);
            for (int f = 0; f < 20; ++f) {
                // Frames does not open an input frame, so the loop does it before each world step
                // while the key is down.
                Input::BeginFrame();
                world->Frame(matchtest::kFrame);
            }
            EXPECT_TRUE(P(shooter).GetComponent<PlayerController>()->keyDrawing) << c.control;
            EXPECT_FALSE(P(3 - shooter).GetComponent<PlayerController>()->keyDrawing) << c.control;
            Input::KeyEvent(draw, false);
            Input::BeginFrame();
            // Gives the released draw time to finish, so that it cannot be mistaken for a draw by
            // the other hand's key in the next pass.
            Seconds(0.6f);
        }
        Input::Reset();
    }
}

} // namespace
