#pragma once
// Sharing a picture of the screen. At the end of the frame the whole picture is drawn again into
// an offscreen RGB image (the same drawing the window shows, at the render resolution); a worker
// thread encodes it as PNG in memory and writes "shared img.png" into the user's cache directory
// through engine::WriteFileAtomic, so the file is replaced whole or not at all. The desktop has no
// share sheet: a toast tells the player where the picture is (or why it could not be written).
// In a window the frame loop goes on while the worker runs; headless, the share finishes within
// its frame so that scripts see the same frames every run.
#include <cstddef>
#include <filesystem>
#include <string>

#include "engine/core/Sequence.h"
#include "engine/core/World.h"
#include "engine/draw/Image.h"

namespace game {

inline constexpr const char* kSharedPictureName = "shared img.png";

// $XDG_CACHE_HOME/quiver, else ~/.cache/quiver; empty when neither can be told.
std::filesystem::path ShareCacheDir();

// The world as the screen shows it now; empty if it cannot be drawn.
engine::Image CaptureScreen(engine::World& world);

struct ShareResult {
    bool ok = false;
    std::filesystem::path path;
    std::string error;
    int width = 0, height = 0;
    size_t bytes = 0;
};

// Encodes and writes the picture into `dir` (made if missing). Runs on any thread.
ShareResult WriteSharedPicture(engine::Image picture, std::filesystem::path dir);

// The whole share: capture at the end of the frame, write, then tell the player. `busy`, when
// given, is true until the share has ended. Start it with Component::StartSequence.
engine::Sequence TakeSSAndShare(engine::World* world, std::string subject, std::string text, bool* busy);

} // namespace game
