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
    bool version = false; // --version: print the version and commit, then exit
    bool headless = false;
    bool verbose = false;
    bool showFps = false; // --show-fps: the frame-time counter from the start (F3 toggles it)
    bool offline = false; // --offline: no request leaves the machine
    std::optional<int64_t> frames;
    std::optional<uint64_t> seed;
    std::optional<engine::Date> today;
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::filesystem::path> script;
    bool startCampaign = false; // --start campaign: press the campaign button on the first game frame
    bool demo = false;          // --demo: the campaign played by the AutoPlayer
    std::optional<std::filesystem::path> record;    // --record FILE: write the match's input log
    std::optional<std::filesystem::path> replay;    // --replay FILE: play one back
    std::optional<std::filesystem::path> traceHash; // --trace-hash FILE: per-step hash of every body
    std::string ads; // --ads: video, instant, decline or error ("": video in a window, instant headless)
    RendererChoice renderer = RendererChoice::Auto;
};

struct ParseResult {
    Options options;
    std::string error; // empty when the line was understood
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
// What --seed takes; the script's `seed` takes the same.
std::optional<uint64_t> ParseSeed(const std::string& text);
// Options a replay cannot take ("" when there are none): the record fixes its own start.
std::string ReplayConflicts(const std::vector<std::string>& args, const Options& options);
std::string HelpText();
// The man page (quiver.6, roff) written from the same options as HelpText.
std::string ManPage(const std::string& version);
// $XDG_DATA_HOME/quiver, else ~/.local/share/quiver.
std::filesystem::path DefaultDataDir();

} // namespace app
