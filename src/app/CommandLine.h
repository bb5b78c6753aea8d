#pragma once
// The command line of `quiver`.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Clock.h"

namespace app {

// How the window draws: `Auto` uses the GPU unless its OpenGL is a software rasterizer, where the
// game's own software path is faster and far lighter.
enum class RendererChoice { Auto, Gpu, Software };

struct Options {
    bool help = false;
    bool headless = false;
    bool verbose = false;
    std::optional<int64_t> frames;
    std::optional<uint64_t> seed;
    std::optional<engine::Date> today;
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::filesystem::path> script;
    bool startCampaign = false; // --start campaign: press the campaign button on the first game frame
    bool demo = false;          // --demo: the campaign played by the AutoPlayer
    RendererChoice renderer = RendererChoice::Auto;
};

struct ParseResult {
    Options options;
    std::string error; // empty when the line was understood
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
std::string HelpText();
// $XDG_DATA_HOME/quiver, else ~/.local/share/quiver.
std::filesystem::path DefaultDataDir();

} // namespace app
