// Keys and game controllers drive a player's bow through the same draw and release as a finger.
#include <gtest/gtest.h>

#include <cmath>

#include "game/combat/Arrow.h"
#include "game/combat/PlayerController.h"
#include "game/combat/PlayerFixture.h"

namespace control_test {
namespace {

// Pull the bow reaches after a full second of holding; a longer hold adds nothing to it.
constexpr float kMaxForce = 5.5f; // the plain bow's
// Horizontal speed per unit of pull, so a full draw of 5.5 leaves at 5.5 * 6 = 33.
constexpr float kRatio = 6;

class PlayerKeys : public ControlStage {
  protected:
    // The base SetUp has to run first, because it builds the stage for `mode` and the bow template
    // that Spawn hands out. Player 2 is spawned only in PvP, so `right` stays null in the
    // one-player tests.
    void SetUp() override {
        ControlStage::SetUp();
        left = Spawn<PlayerController>("player", {-11, -2.6f}, DirectionFire::Right, true);
        left->ID = 1;
        manager().player1 = left;
        if (mode == Mode::PvP) {
            right = Spawn<PlayerController>("player", {11, -2.6f}, DirectionFire::Left, true);
            right->ID = 2;
            manager().player2 = right;
        }
        Frames(2);
    }
    // Holds `key` for `frames` frames, lets go, and returns the arrow that left (null if none did).
    Arrow* HoldAndRelease(PlayerController* p, Key key, int frames) {
        Input::KeyEvent(key, true);
        Frames(frames);
        // Read while the key is still down: this is the arrow on the string, whatever the bow does
        // with currentArrow once the shot has left.
        Arrow* a = p->bow->currentArrow.get();
        Input::KeyEvent(key, false);
        Frame();
        // isFly tells a real shot from an arrow that stayed on the string, so a draw that fires
        // nothing gives null.
        return a && a->isFly ? a : nullptr;
    }
    // Runs 18 frames without input, after which the bow holds a new arrow and may fire again. Call
    // it between shots in a loop, or the next draw meets a bow that isn't ready.
    void Rearm() { Seconds(0.3f); }
    PlayerController* left = nullptr;
    PlayerController* right = nullptr;
};

class PlayerKeysTwoPlayers : public PlayerKeys {
  protected:
    void SetUp() override {
        // Set before the base SetUp, which passes `mode` to the stage's constructor and decides by
        // it whether player 2 is spawned.
        mode = Mode::PvP;
        PlayerKeys::SetUp();
    }
};

TEST_F(PlayerKeys, HoldingTheDrawKeyLongerPullsHarderUpToTheBowsMaximum) {
    const float aim = PlayerController::kStartAim * kDeg2Rad;
    // The pull grows by 5.5 / 60 a frame: 15 frames give 1.375 and a speed of 8.25, 59 frames give
    // 5.41 and 32.45. 90 frames would give 8.25, so the cap of 5.5 holds the speed at 33.
    for (int frames : {15, 30, 59, 90}) {
        Arrow* a = HoldAndRelease(left, Key::LeftShift, frames);
        ASSERT_NE(a, nullptr) << frames;
        float pull = std::min(static_cast<float>(frames) / 60 * kMaxForce, kMaxForce);
        EXPECT_NEAR(a->horizontalSpeed, pull * kRatio, 0.02f) << frames;
        // The aim changes only the vertical speed, by its tangent; the horizontal speed depends on
        // the pull alone.
        EXPECT_NEAR(a->verticalSpeed, pull * kRatio * std::tan(aim), 0.02f) << frames;
        EXPECT_FALSE(left->isClick);
        Rearm();
        EXPECT_TRUE(left->canFire) << frames;
        EXPECT_TRUE(left->bow->isInitial) << frames;
    }
}

TEST_F(PlayerKeys, TheAimKeysRaiseAndLowerTheShotWithinTheBowsLimit) {
    // The aim starts at 15° and moves 50° a second. W for 30 frames adds 25° and gives 40°, while
    // 120 frames would reach 115° and stop at the limit of 60°. S for 30 frames gives -10°. Up is
    // player 2's key, so player 1's aim stays at 15°.
    struct Case {
        Key key;
        int frames;
        float aimDeg;
    } cases[] = {
        {Key::W, 30, 40}, {Key::W, 120, 60}, {Key::S, 30, -10}, {Key::S, 300, -60}, {Key::Up, 30, 15}};
    for (const Case& c : cases) {
        // The aim outlives a shot, so each case has to put it back to the start.
        left->keyAim = PlayerController::kStartAim * kDeg2Rad;
        Input::KeyEvent(c.key, true);
        Frames(c.frames);
        Input::KeyEvent(c.key, false);
        Frame();
        EXPECT_NEAR(left->keyAim * kRad2Deg, c.aimDeg, 0.05f) << Input::KeyName(c.key) << " " << c.frames;
        // 60 frames are a full draw; the ratio of the two speeds then gives the tangent of the
        // aim, free of the pull.
        Arrow* a = HoldAndRelease(left, Key::LeftShift, 60);
        ASSERT_NE(a, nullptr);
        EXPECT_NEAR(a->verticalSpeed / a->horizontalSpeed, std::tan(c.aimDeg * kDeg2Rad), 1e-3f)
            << Input::KeyName(c.key) << " " << c.frames;
        Rearm();
    }
}

TEST_F(PlayerKeys, ATapShorterThanTheDeadZoneFiresNothingAndLeavesTheBowReady) {
    // Press and release arrive before the same frame, so the draw has no time to gather any pull.
    Input::KeyEvent(Key::LeftShift, true);
    Input::KeyEvent(Key::LeftShift, false);
    Frames(3);
    EXPECT_FALSE(left->isClick);
    EXPECT_FALSE(left->keyDrawing);
    EXPECT_TRUE(left->canFire);
    EXPECT_TRUE(left->bow->isInitial);
    ASSERT_TRUE(left->bow->currentArrow);
    EXPECT_FALSE(left->bow->currentArrow->isFly);
    EXPECT_EQ(gc().countArrow, 0);
}

TEST_F(PlayerKeys, AFingerAlreadyDrawingKeepsTheBow) {
    // The finger drags from (-4, 1) to (-7, 0), a pull of √(3² + 1²) = √10, about 3.16. The key's
    // ten frames would have given only 0.92, so the arrow's speed shows whose draw was fired.
    Down(0, {-4, 1});
    Frame();
    MoveTo(0, {-7, 0});
    Frame();
    Input::KeyEvent(Key::LeftShift, true);
    Frames(10);
    EXPECT_FALSE(left->keyDrawing);
    Arrow* a = left->bow->currentArrow.get();
    Up(0, {-7, 0});
    Frame();
    ASSERT_TRUE(a && a->isFly);
    EXPECT_NEAR(a->horizontalSpeed, std::sqrt(10.0f) * kRatio, 1e-2f) << "the finger's draw, not the key's";
    // The key was still down when the finger's arrow left. Letting go of it now must not fire a
    // second one.
    Input::KeyEvent(Key::LeftShift, false);
    Frames(2);
    EXPECT_EQ(gc().countArrow, 1);
}

TEST_F(PlayerKeys, AControllerAimsWithTheStickAndShootsWhenTheTriggerLetsGo) {
    Input::GamepadConnected(0, true);
    Input::GamepadAxisEvent(0, GamepadAxis::LeftX, 0.7f);
    // A negative LeftY points up.
    Input::GamepadAxisEvent(0, GamepadAxis::LeftY, -0.7f); // up and forwards: 45°
    Frame();
    EXPECT_NEAR(left->keyAim * kRad2Deg, 45, 0.05f);
    Input::GamepadAxisEvent(0, GamepadAxis::LeftX, 0.1f); // back to rest: the aim stays
    Input::GamepadAxisEvent(0, GamepadAxis::LeftY, 0.1f);
    Input::GamepadAxisEvent(0, GamepadAxis::RightTrigger, 1);
    Frames(30);
    EXPECT_TRUE(left->keyDrawing);
    // The trigger lets go at a lower value than the one that starts the draw, so easing it to 0.4
    // keeps the hold. The pull comes from the time held and not from the trigger's depth.
    Input::GamepadAxisEvent(0, GamepadAxis::RightTrigger, 0.4f); // eased off, still held
    Frames(3);
    ASSERT_TRUE(left->keyDrawing);
    Arrow* a = left->bow->currentArrow.get();
    Input::GamepadAxisEvent(0, GamepadAxis::RightTrigger, 0.1f);
    Frame();
    ASSERT_TRUE(a && a->isFly);
    // 30 frames at full trigger and 3 at 0.4 make 33 frames of draw: a pull of 3.025 and a speed
    // of 18.15. The frame that lets go adds nothing.
    EXPECT_NEAR(a->horizontalSpeed, 33.0f / 60 * kMaxForce * kRatio, 0.02f);
    EXPECT_NEAR(a->verticalSpeed, a->horizontalSpeed, 0.02f) << "45° up";
}

TEST_F(PlayerKeysTwoPlayers, EachPlayerHasItsOwnKeysAndController) {
    // Player 2's keys and controller leave player 1 alone, and the other way round.
    Arrow* a2 = HoldAndRelease(right, Key::RightShift, 30);
    ASSERT_NE(a2, nullptr);
    EXPECT_LT(a2->horizontalSpeed, 0) << "player 2 shoots to the left";
    EXPECT_TRUE(left->canFire && left->bow->isInitial);
    Rearm();
    Input::KeyEvent(Key::Down, true);
    Frames(30);
    Input::KeyEvent(Key::Down, false);
    Frame();
    // keyAim is measured from the way the player faces, so 30 frames of Down take player 2 from
    // 15° to -10° just as S does for player 1.
    EXPECT_NEAR(right->keyAim * kRad2Deg, -10, 0.05f);
    EXPECT_NEAR(left->keyAim * kRad2Deg, PlayerController::kStartAim, 1e-3f);
    Input::GamepadConnected(1, true);
    Input::GamepadAxisEvent(1, GamepadAxis::RightTrigger, 1);
    Input::KeyEvent(Key::LeftShift, true);
    Frames(20);
    EXPECT_TRUE(left->keyDrawing);
    EXPECT_TRUE(right->keyDrawing) << "the second controller is player 2's";
    Input::KeyEvent(Key::LeftShift, false);
    Input::GamepadAxisEvent(1, GamepadAxis::RightTrigger, 0);
    Frame();
    EXPECT_FALSE(left->canFire);
    EXPECT_FALSE(right->canFire);
    // One shot by player 2 at the start, then one from each player in the shared release.
    EXPECT_EQ(gc().countArrow, 3);
}

// While keys or a trigger hold a draw, a gauge at the bow shows its angle (the needle) and its
// strength (the fill along the needle); it goes with the shot. A finger's draw shows no gauge.
TEST_F(PlayerKeysTwoPlayers, AKeyOrTriggerDrawShowsItsAngleAndStrengthAtTheArcher) {
    // The fill is the share of a full draw: 45 frames of 60 give 0.75, and 90 stop at 1. The
    // needle shows the angle on screen, so player 2, facing left with an aim of -10°, reads 180 +
    // 10 = 190°.
    struct Case {
        const char* name;
        bool player2, pad;
        Key aimKey;
        int aimFrames, drawFrames;
        float needleDeg, fill;
    } cases[] = {
        {"left shift, level aim", false, false, Key::None, 0, 30, 15, 0.5f},
        {"left shift after W", false, false, Key::W, 30, 15, 40, 0.25f},
        {"right shift after Down, facing left", true, false, Key::Down, 30, 45, 190, 0.75f},
        {"a trigger held long, full", false, true, Key::None, 0, 90, 15, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerController* p = c.player2 ? right : left;
        // Undoes the aim keys of the case before, as the aim is kept from shot to shot.
        p->keyAim = PlayerController::kStartAim * kDeg2Rad;
        if (c.aimKey != Key::None) {
            Input::KeyEvent(c.aimKey, true);
            Frames(c.aimFrames);
            Input::KeyEvent(c.aimKey, false);
        }
        if (c.pad) {
            Input::GamepadConnected(0, true);
            Input::GamepadAxisEvent(0, GamepadAxis::RightTrigger, 1);
        } else {
            Input::KeyEvent(c.player2 ? Key::RightShift : Key::LeftShift, true);
        }
        Frames(c.drawFrames);
        ASSERT_TRUE(p->aimGauge());
        EXPECT_TRUE(p->aimGauge()->shown());
        EXPECT_NEAR(p->aimGauge()->needleDegrees(), c.needleDeg, 0.1f);
        EXPECT_NEAR(p->aimGauge()->fillShare(), c.fill, 0.02f);
        Vec3 at = p->aimGauge()->transform()->position();
        EXPECT_NEAR(at.x, p->bow->transform()->position().x, 1e-3f) << "not at the archer";
        if (c.pad)
            Input::GamepadAxisEvent(0, GamepadAxis::RightTrigger, 0);
        else
            Input::KeyEvent(c.player2 ? Key::RightShift : Key::LeftShift, false);
        Frame();
        EXPECT_FALSE(p->aimGauge()->shown()) << "stayed after the shot";
        Rearm();
    }
    // A finger's draw keeps the drag line's look: no gauge.
    Down(0, {-4, 1});
    Frame();
    MoveTo(0, {-7, 0});
    Frames(5);
    EXPECT_TRUE(left->isClick);
    // The gauge object is still there from the cases above, so this checks that it is hidden and
    // not that it is missing.
    EXPECT_FALSE(left->aimGauge()->shown());
    Up(0, {-7, 0});
    Frame();
}

} // namespace
} // namespace control_test
