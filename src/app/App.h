#pragma once
// The program around the game: SDL, the window or headless output, the saved-state file, the
// frame loop and the automation script.
#include "app/CommandLine.h"

namespace app {

// Runs the game until it quits; returns the process exit code.
int Run(const Options& options);

} // namespace app

#include <filesystem>
#include <string>

namespace app {
// The live state as the automation script's `dump` writes it, and any other file the program
// writes: through engine::WriteFileAtomic.
bool WriteDump(const std::filesystem::path& path, std::string& error);
bool WriteFile(const std::filesystem::path& path, const std::string& text, std::string& error);
} // namespace app
