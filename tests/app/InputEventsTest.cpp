// SDL's key events reach the game's key state by the keys' places on the keyboard.
#include <gtest/gtest.h>

#include "app/InputEvents.h"

namespace {

using engine::Input;
using engine::Key;

// The key symbol is not filled in, so these tests depend on the scancode, which names a place on
// the keyboard whatever the layout.
SDL_Event KeyEvent(Uint32 type, SDL_Scancode code, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = code;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

TEST(InputEvents, ScancodesNameTheKeysTheGameKnows) {
    // SDL numbers the digit row 1 to 9 and then 0, so `9` and `0` test the end of that run. F1 and
    // the keypad's 8 must give None: the keypad does not stand in for the digit row.
    struct Case {
        SDL_Scancode code;
        Key key;
    } cases[] = {{SDL_SCANCODE_A, Key::A},
                 {SDL_SCANCODE_W, Key::W},
                 {SDL_SCANCODE_Z, Key::Z},
                 {SDL_SCANCODE_1, Key::Num1},
                 {SDL_SCANCODE_9, Key::Num9},
                 {SDL_SCANCODE_0, Key::Num0},
                 {SDL_SCANCODE_LSHIFT, Key::LeftShift},
                 {SDL_SCANCODE_RSHIFT, Key::RightShift},
                 {SDL_SCANCODE_UP, Key::Up},
                 {SDL_SCANCODE_DOWN, Key::Down},
                 {SDL_SCANCODE_F1, Key::None},
                 {SDL_SCANCODE_KP_8, Key::None}};
    for (const Case& c : cases) EXPECT_EQ(app::KeyFromScancode(c.code), c.key) << SDL_GetScancodeName(c.code);
}

TEST(InputEvents, KeyEventsPressAndReleaseAndRepeatsAreIgnored) {
    // The key state is static and outlives a test, so it is cleared here and again at the end.
    Input::Reset();
    EXPECT_TRUE(app::FeedInputEvent(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_RSHIFT)));
    // Fed events are checked after a BeginFrame, so each step below feeds first, begins a frame
    // and then asks.
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetKeyDown(Key::RightShift));
    // The key held: SDL repeats it, which is no new press; then it is let go.
    app::FeedInputEvent(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_RSHIFT, true));
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetKey(Key::RightShift));
    // The key is still down, but its press belonged to the frame before.
    EXPECT_FALSE(Input::GetKeyDown(Key::RightShift));
    app::FeedInputEvent(KeyEvent(SDL_KEYUP, SDL_SCANCODE_RSHIFT));
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetKeyUp(Key::RightShift));
    EXPECT_FALSE(Input::GetKey(Key::RightShift));
    SDL_Event other{};
    other.type = SDL_MOUSEMOTION;
    // The result tells whether the event was taken as input; a mouse motion is not.
    EXPECT_FALSE(app::FeedInputEvent(other));
    Input::Reset();
}

} // namespace
