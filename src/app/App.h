#pragma once
// The program around the game: SDL, the window or headless output, the saved-state file, the
// frame loop and the automation script.
#include <SDL.h>

#include "app/CommandLine.h"
#include "engine/automation/Script.h"

namespace app {

class PlaySession;

// Runs the game until it quits; returns the process exit code.
int Run(const Options& options);

// One SDL event into the game: pointer and finger touches, keys and controllers, the window's size;
// F11 or Alt+Enter toggle full screen (with a window), F3 the frame-time counter, and losing the
// window's focus pauses a match through `script`'s `pause` line (none: no pause).
void HandleEvent(const SDL_Event& e, SDL_Window* window, PlaySession& session, engine::Script* script);

} // namespace app

#include <filesystem>
#include <string>

namespace app {
// The live state as the automation script's `dump` writes it, and any other file the program
// writes: through engine::WriteFileAtomic.
bool WriteDump(const std::filesystem::path& path, std::string& error);
bool WriteFile(const std::filesystem::path& path, const std::string& text, std::string& error);
} // namespace app
