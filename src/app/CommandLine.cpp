#include "app/CommandLine.h"

#include <cstdlib>
#include <limits>

#include "engine/automation/Script.h"
#include "engine/core/Parse.h"

#include "game/services/DesktopNative.h"

namespace app {

std::optional<uint64_t> ParseSeed(const std::string& text) {
    return engine::ParseNumber<uint64_t>(text, 0, std::numeric_limits<uint64_t>::max());
}

std::string HelpText() {
    return "Usage: quiver [options]\n"
           "\n"
           "A 2D archery duel: drag to draw and aim, release to shoot.\n"
           "\n"
           "Options:\n"
           "  --headless            run with no window and no sound, on a virtual clock of exact 1/60-s "
           "frames\n"
           "  --frames N            stop after N frames (exit 0)\n"
           "  --seed N              seed the game's random numbers\n"
           "  --today YYYY-MM-DD    use this date as today\n"
           "  --data-dir DIR        keep saved progress in DIR (default: $XDG_DATA_HOME/quiver or\n"
           "                        ~/.local/share/quiver)\n"
           "  --script FILE         run an automation script, then quit\n"
           "  --start campaign      start a campaign match as soon as the game is up\n"
           "  --demo                watch the campaign play itself (the computer aims for you)\n"
           "  --record FILE         write what the match is fed (seed, date, saved values, every touch,\n"
           "                        key, window size and script line, by frame) to FILE at exit\n"
           "  --replay FILE         play a record back, headless or in the window, to the same end;\n"
           "                        a --script given with it runs once the record has played out\n"
           "  --trace-hash FILE     write a hash of every body's pose at every fixed step to FILE\n"
           "                        (and a running hash to the dump's \"trace\" section)\n"
           "  --ads=MODE            how rewarded videos answer: video (a 5-second stand-in; the default\n"
           "                        in a window), instant (success at once; the default headless),\n"
           "                        decline (closed early) or error\n"
           "  --renderer auto|gpu|software\n"
           "                        how the window draws (default auto: the GPU, unless its OpenGL is\n"
           "                        a software rasterizer such as llvmpipe)\n"
           "  --show-fps            show the frame-time counter at the top left (F3 shows or hides it)\n"
           "  --offline             fetch nothing: no configuration, no promotion\n"
           "  --verbose             print informational log lines too\n"
           "  --help                show this help\n"
           "\n"
           "Script lines: frames N | wait SECONDS | today YYYY-MM-DD | seed N | dump FILE.json |\n"
           "              expect PATH VALUE | start campaign | autoplay on|off [ERROR] |\n"
           "              revive yes|no | screenshot FILE.png | tap WIDGET/PATH |\n"
           "              touch down|move|up X Y [ID] | drag X0 Y0 X1 Y1 SECONDS [ID] |\n"
           "              key down|up NAME | gamepad attach | gamepad N AXIS VALUE |\n"
           "              gamepad detach N | ads succeed|close|error | share | pause |\n"
           "              page store|facebook|instagram|privacy|moreGames\n"
           "              (# starts a comment; X Y are pixels from the top left)\n"
           "\n"
           "In the window: F11 or Alt+Enter toggles full screen; closing the window quits.\n"
           "Menus take keys: Tab and Shift+Tab move between buttons, Enter or Space presses, Enter\n"
           "alone the panel's main button, Esc goes back; in a match Esc (or leaving the window)\n"
           "pauses it.\n"
           "Two players on one keyboard: Left Shift draws and W/S aim for player 1, Right Shift and\n"
           "Up/Down for player 2; controllers aim with the left stick and draw with the right trigger.\n";
}

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        std::string value;
        bool inlineValue = false;
        if (size_t eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            inlineValue = true;
        }
        auto needValue = [&](const char* what) -> bool {
            if (inlineValue) return true;
            if (i + 1 >= args.size()) {
                r.error = arg + " needs " + what;
                return false;
            }
            value = args[++i];
            return true;
        };
        auto noValue = [&]() -> bool {
            if (inlineValue) r.error = arg + " takes no value";
            return !inlineValue;
        };

        if (arg == "--help" || arg == "-h") {
            if (!noValue()) return r;
            o.help = true;
        } else if (arg == "--headless") {
            if (!noValue()) return r;
            o.headless = true;
        } else if (arg == "--verbose") {
            if (!noValue()) return r;
            o.verbose = true;
        } else if (arg == "--show-fps") {
            if (!noValue()) return r;
            o.showFps = true;
        } else if (arg == "--offline") {
            if (!noValue()) return r;
            o.offline = true;
        } else if (arg == "--frames") {
            if (!needValue("a number of frames")) return r;
            o.frames = engine::ParseNumber<int64_t>(value, 0, engine::Script::kMaxFrames);
            if (!o.frames) {
                r.error = "--frames needs a whole number of frames from 0 to " +
                          std::to_string(engine::Script::kMaxFrames) + ", not \"" + value + "\"";
                return r;
            }
        } else if (arg == "--seed") {
            if (!needValue("a number")) return r;
            o.seed = ParseSeed(value);
            if (!o.seed) {
                r.error = "--seed needs a whole number from 0 to " +
                          std::to_string(std::numeric_limits<uint64_t>::max()) + ", not \"" + value + "\"";
                return r;
            }
        } else if (arg == "--today") {
            if (!needValue("a date YYYY-MM-DD")) return r;
            auto d = engine::Date::Parse(value);
            if (!d) {
                r.error = "--today needs a real date written YYYY-MM-DD, not \"" + value + "\"";
                return r;
            }
            o.today = *d;
        } else if (arg == "--data-dir") {
            if (!needValue("a directory")) return r;
            if (value.empty()) {
                r.error = "--data-dir needs a directory";
                return r;
            }
            o.dataDir = value;
        } else if (arg == "--start") {
            if (!needValue("what to start (campaign)")) return r;
            if (value != "campaign") {
                r.error = "--start knows only \"campaign\", not \"" + value + "\"";
                return r;
            }
            o.startCampaign = true;
        } else if (arg == "--demo") {
            if (!noValue()) return r;
            o.demo = true;
        } else if (arg == "--ads") {
            if (!needValue("video, instant, decline or error")) return r;
            if (!game::ParseAdsMode(value)) {
                r.error = "--ads knows video, instant, decline and error, not \"" + value + "\"";
                return r;
            }
            o.ads = value;
        } else if (arg == "--renderer") {
            if (!needValue("auto, gpu or software")) return r;
            if (value == "auto")
                o.renderer = RendererChoice::Auto;
            else if (value == "gpu")
                o.renderer = RendererChoice::Gpu;
            else if (value == "software")
                o.renderer = RendererChoice::Software;
            else {
                r.error = "--renderer knows auto, gpu and software, not \"" + value + "\"";
                return r;
            }
        } else if (arg == "--script") {
            if (!needValue("a script file")) return r;
            o.script = value;
        } else if (arg == "--record" || arg == "--replay" || arg == "--trace-hash") {
            if (!needValue("a file")) return r;
            if (value.empty()) {
                r.error = arg + " needs a file";
                return r;
            }
            (arg == "--record" ? o.record : arg == "--replay" ? o.replay : o.traceHash) = value;
        } else {
            r.error = "unknown option \"" + args[i] + "\" (see quiver --help)";
            return r;
        }
    }
    r.error = ReplayConflicts(args, o);
    return r;
}

std::string ReplayConflicts(const std::vector<std::string>& args, const Options& o) {
    if (!o.replay) return "";
    // A replay starts as its record did; a different start would be another match.
    for (const char* fixed : {"--record", "--seed", "--today", "--start", "--demo"})
        for (const std::string& a : args)
            if (a == fixed || a.rfind(std::string(fixed) + "=", 0) == 0)
                return std::string("--replay takes its start from the record; leave out ") + fixed;
    return "";
}

std::filesystem::path DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
        return std::filesystem::path(xdg) / "quiver";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local/share/quiver";
    return std::filesystem::current_path() / "quiver-data";
}

} // namespace app
