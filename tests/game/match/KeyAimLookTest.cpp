// The key draw's gauge in the real game scene, for the eye: a campaign and a two-player match with a
// key held, at 16:9 and 4:3, English and Chinese. Pictures go to build/.../shots/key_aim_*.png.
#include "engine/core/Input.h"
#include "game/TextLook.h"
#include "game/combat/PlayerController.h"
#include "game/match/MatchFixture.h"

using namespace game;

namespace {

// Holds the draw key in a running match and saves a picture of the aim gauge for each window
// shape, language and mode in the case table. Each case rebuilds the game, sets language and size
// before Boot, starts a mode and then sends key events, first to aim and then to draw. The only
// check is that player 1's gauge exists and is shown; how it looks is left to whoever opens the
// picture.
class KeyAimLook : public matchtest::MatchTest {
  protected:
    // The fixture's Frames does not touch the input, so frames that depend on keys are run here,
    // with BeginFrame ahead of each world step.
    void KeyFrames(int n) {
        for (int i = 0; i < n; ++i) {
            engine::Input::BeginFrame();
            Frames(1);
        }
    }
};

TEST_F(KeyAimLook, TheGaugeStandsAtTheDrawingArcher) {
    struct Case {
        int w, h, language;
        bool twoPlayers;
    } cases[] = {{1280, 720, 0, false}, {960, 720, 3, false}, {1280, 720, 3, true}, {960, 720, 0, true}};
    for (const Case& c : cases) {
        // The framework has already run SetUp once and runs TearDown after the last case, so the
        // loop closes the old game before it opens the next. SetUp also writes language 0 and
        // 1280x720, so the case's own values must follow it.
        TearDown();
        SetUp();
        engine::PlayerPrefs::SetInt(GamePlayVariable::language, c.language);
        engine::Screen::ApplyWindowSize(c.w, c.h);
        Boot();
        c.twoPlayers ? UI().PressedMode2PlayerBtnMainPanel() : UI().PressedModeCampainBtnMainPanel();
        Seconds(1.5f);
        engine::Input::KeyEvent(engine::Key::W, true);
        KeyFrames(20);
        engine::Input::KeyEvent(engine::Key::W, false);
        engine::Input::KeyEvent(engine::Key::LeftShift, true);
        if (c.twoPlayers) engine::Input::KeyEvent(engine::Key::RightShift, true);
        KeyFrames(40);
        auto* p1 = M().player1->GetComponent<PlayerController>();
        ASSERT_TRUE(p1->aimGauge() && p1->aimGauge()->shown());
        textlook::Shot(*world, c.w, c.h,
                       std::string("key_aim_") + (c.twoPlayers ? "pvp_" : "campaign_") + (c.language ? "zh_" : "en_") +
                           std::to_string(c.w) + "x" + std::to_string(c.h) + ".png");
        // Shift is still held here and the key state is static, so without a reset it would carry
        // over into the next case.
        engine::Input::Reset();
    }
}

} // namespace
