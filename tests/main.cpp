#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/draw/Font.h"

int main(int argc, char** argv) {
    // Tests never open a window or a sound card.
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    ::testing::InitGoogleTest(&argc, argv);
    int result = RUN_ALL_TESTS();
    engine::Fonts::Shutdown(); // as the game does at exit, so leak checks see only real leaks
    return result;
}
