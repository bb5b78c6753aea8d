/*
 * Turns the program's argument list into an Options value or one error text, and writes the help
 * and the man page. Parsing walks the arguments once from left to right, stops at the first one it
 * cannot accept, and after the last one checks the options against a replay. Both texts come from
 * shared tables, with Usage laying out an option for the help and Roff escaping text for the man
 * page. The parser does not read those tables, so a new option needs both a row and a branch.
 */
#include "app/CommandLine.h"

#include <cstdlib>
#include <limits>

#include "engine/automation/Script.h"
#include "engine/core/Parse.h"

#include "game/services/DesktopNative.h"

namespace app {

// Zero and the largest 64-bit value are both legal seeds, so failure has to come back as an empty
// optional and not as a special number.
std::optional<uint64_t> ParseSeed(const std::string& text) {
    return engine::ParseNumber<uint64_t>(text, 0, std::numeric_limits<uint64_t>::max());
}

namespace {

// One line of the options' list: the option, what it takes, and what it does, with '\n' where the
// help breaks the line. The help and the man page are both written from this table.
struct OptionHelp {
    const char* name;
    const char* takes; // "" for none; "=MODE" is written without a space
    const char* text;
};

// Rows appear in this order in both texts. The table is documentation only: -h, for one, is
// accepted by ParseCommandLine with no row here.
constexpr OptionHelp kOptions[] = {
    {"--headless", "", "run with no window and no sound, on a virtual clock of exact 1/60-s frames"},
    {"--frames", "N", "stop after N frames (exit 0)"},
    {"--seed", "N", "seed the game's random numbers"},
    {"--today", "YYYY-MM-DD", "use this date as today"},
    {"--data-dir", "DIR",
     "keep saved progress in DIR (default: $XDG_DATA_HOME/quiver or\n~/.local/share/quiver)"},
    {"--script", "FILE", "run an automation script, then quit"},
    {"--start", "campaign", "start a campaign match as soon as the game is up"},
    {"--demo", "", "watch the campaign play itself (the computer aims for you)"},
    {"--record", "FILE",
     "write what the match is fed (seed, date, saved values, every touch,\nkey, window size and script line, "
     "by frame) to FILE at exit"},
    {"--replay", "FILE",
     "play a record back, headless or in the window, to the same end;\na --script given with it runs "
     "once the record has played out"},
    {"--trace-hash", "FILE",
     "write a hash of every body's pose at every fixed step to FILE\n(and a running hash to the dump's "
     "\"trace\" section)"},
    {"--ads", "=MODE",
     "how rewarded videos answer: video (a 5-second stand-in; the default\nin a window), instant (success at "
     "once; the default headless),\ndecline (closed early) or error"},
    {"--renderer", "auto|gpu|software",
     "how the window draws (default auto: the GPU, unless its OpenGL is\na software rasterizer such as "
     "llvmpipe)"},
    {"--show-fps", "", "show the frame-time counter at the top left (F3 shows or hides it)"},
    {"--offline", "", "fetch nothing: no configuration, no promotion"},
    {"--verbose", "", "print informational log lines too"},
    {"--version", "", "print the version and the commit this build was made from"},
    {"--help", "", "show this help"},
};

constexpr const char* kSummary = "A 2D archery duel: drag to draw and aim, release to shoot.";

// Entries hold no '\n': HelpText measures each one to wrap the list, and a break inside an entry
// would throw its count off.
constexpr const char* kScriptLines[] = {"frames N",
                                        "wait SECONDS",
                                        "today YYYY-MM-DD",
                                        "seed N",
                                        "dump FILE.json",
                                        "expect PATH VALUE",
                                        "start campaign",
                                        "autoplay on|off [ERROR]",
                                        "revive yes|no",
                                        "screenshot FILE.png",
                                        "tap WIDGET/PATH",
                                        "touch down|move|up X Y [ID]",
                                        "drag X0 Y0 X1 Y1 SECONDS [ID]",
                                        "key down|up NAME",
                                        "gamepad attach",
                                        "gamepad N AXIS VALUE",
                                        "gamepad detach N",
                                        "ads succeed|close|error",
                                        "share",
                                        "pause",
                                        "page store|facebook|instagram|privacy|moreGames|terms",
                                        "promotion settled"};

// A '\n' here breaks the line in the help but becomes a space in the man page, where the reader's
// width decides the breaks.
constexpr const char* kWindowNotes[] = {
    "In the window: F11 or Alt+Enter toggles full screen; closing the window quits.",
    "Menus take keys: Tab and Shift+Tab move between buttons, Enter or Space presses, Enter\nalone the "
    "panel's "
    "main button, Esc goes back; in a match Esc (or leaving the window)\npauses it.",
    "Two players on one keyboard: Left Shift draws and W/S aim for player 1, Right Shift and\nUp/Down for "
    "player "
    "2; controllers aim with the left stick and draw with the right trigger."};

// Gives "--headless", "--frames N" or "--ads=MODE": the first character of `takes` decides whether
// a space goes between.
std::string Usage(const OptionHelp& o) {
    std::string u = o.name;
    if (*o.takes) u += std::string(*o.takes == '=' ? "" : " ") + o.takes;
    return u;
}

// Roff text: a backslash and a minus written so that groff prints them as typed, and a line that
// would start with a control character kept as text.
std::string Roff(const std::string& text) {
    std::string out;
    for (char c : text) {
        // Reads the input once and appends to a separate string, so the backslashes added here are
        // not escaped again: "--ads" becomes "\-\-ads".
        if (c == '\\')
            out += "\\e";
        else if (c == '-')
            out += "\\-";
        else if (c == '\n')
            out += ' ';
        else
            out += c;
    }
    // Looking at the first character is enough, because every newline has already become a space
    // and the result is a single line. The \& prints nothing and takes no width.
    if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
    return out;
}

} // namespace

std::string HelpText() {
    std::string h = std::string("Usage: quiver [options]\n\n") + kSummary + "\n\nOptions:\n";
    constexpr size_t kColumn = 24;
    for (const OptionHelp& o : kOptions) {
        std::string line = "  " + Usage(o);
        // The text starts on the same line only if at least two spaces fit before column 24. "
        // --frames N" has 12 characters and gets 12 spaces; "  --renderer auto|gpu|software" has
        // 30, so its text begins on the next line.
        line += line.size() + 1 < kColumn ? std::string(kColumn - line.size(), ' ')
                                          : "\n" + std::string(kColumn, ' ');
        // Each break in the text is followed by the column's indent, so that continuation lines
        // stay under the first one.
        for (const char* c = o.text; *c; ++c)
            line += *c == '\n' ? "\n" + std::string(kColumn, ' ') : std::string(1, *c);
        h += line + "\n";
    }
    // The script's lines, wrapped as they fit, after the heading's indent.
    h += "\n";
    std::string row = "Script lines: ";
    // As many spaces as "Script lines: " has characters, so wrapped rows line up with the first;
    // change the two together.
    const std::string indent(14, ' ');
    bool first = true;
    for (const char* verb : kScriptLines) {
        std::string piece = first ? verb : std::string(" | ") + verb;
        // The 2 keeps room for the " |" that closes a wrapped row, which holds the row to 80
        // columns. The first row reaches 65 characters with "seed N"; " | dump FILE.json" would
        // make it 82, so the row ends there.
        if (!first && row.size() + piece.size() + 2 > 80) {
            h += row + " |\n";
            // The separator already closed the row before, so the new row takes the bare verb and
            // not `piece`.
            row = indent + verb;
        } else {
            row += piece;
        }
        first = false;
    }
    // The loop writes a row only when the next entry does not fit, so the last row is still
    // pending here.
    h += row + "\n" + indent + "(# starts a comment; X Y are pixels from the top left)\n\n";
    for (const char* note : kWindowNotes) h += std::string(note) + "\n";
    return h;
}

// Roff requests count only at the start of a line, so each section and entry must end with a
// newline before the next is appended. The literals here are already roff and go in as they are;
// the version and the tables' text go through Roff first.
std::string ManPage(const std::string& version) {
    // The empty third field is the page's date: the output depends on the version and the tables
    // alone, so equal input gives an equal page.
    std::string m = ".TH QUIVER 6 \"\" \"quiver " + Roff(version) + "\" \"Games\"\n";
    m += ".SH NAME\nquiver \\- a 2D archery duel\n";
    m += ".SH SYNOPSIS\n.B quiver\n[\\fIoptions\\fR]\n";
    m += ".SH DESCRIPTION\n" + Roff(kSummary) +
         "\nTwo stick-figure archers face each other across a meadow: play a campaign of computer archers "
         "and bosses, or two players on one screen, and collect bows and outfits along the way.\n"
         "The same program runs headless (no window, no sound, a virtual clock) for automation scripts, "
         "records and replays.\n";
    m += ".SH OPTIONS\n";
    for (const OptionHelp& o : kOptions) {
        // Appended piece by piece: gcc 12 warns falsely on "literal" + std::string here.
        m.append(".TP\n.B ").append(Roff(o.name));
        // Follows the same spacing rule as Usage but cannot call it: the font escapes must stay
        // outside Roff, which would turn their backslashes into printed ones.
        if (*o.takes)
            m.append(*o.takes == '=' ? "" : " ").append("\\fI").append(Roff(o.takes)).append("\\fR");
        m.append("\n").append(Roff(o.text)).append("\n");
    }
    m += ".SH SCRIPT LINES\nAn automation script (\\fB\\-\\-script\\fR) has one of these on each line; "
         "\\fB#\\fR starts a comment, X Y are pixels from the top left.\n";
    for (const char* verb : kScriptLines) m += ".TP\n.B " + Roff(verb) + "\n";
    m += ".SH KEYS\n";
    for (const char* note : kWindowNotes) m += ".PP\n" + Roff(note) + "\n";
    // Written by hand, so a change to the lookup in DefaultDataDir has to be repeated here and in
    // the --data-dir row.
    m += ".SH ENVIRONMENT\n"
         ".TP\n.B QUIVER_CONTENT_DIR\nread the game's content from this folder instead of the one found "
         "beside the program (\\fI../share/quiver\\fR)\n"
         ".TP\n.B XDG_DATA_HOME\nsaved progress goes to \\fI$XDG_DATA_HOME/quiver\\fR "
         "(else \\fI~/.local/share/quiver\\fR)\n"
         ".TP\n.B XDG_CACHE_HOME\nshared pictures go to \\fI$XDG_CACHE_HOME/quiver\\fR "
         "(else \\fI~/.cache/quiver\\fR)\n";
    m += ".SH FILES\n"
         ".TP\n.I prefs.sqlite3\nthe saved progress, one SQLite file in the data directory\n"
         ".TP\n.I quiver.lock\nheld while the game runs, so that a second copy on the same data directory "
         "stops\n";
    // These meanings are plain text, not derived from the codes the program returns, and must be
    // kept in step with them.
    m += ".SH EXIT STATUS\n"
         ".TP\n.B 0\nthe game ended normally\n"
         ".TP\n.B 1\na script line failed, or start-up failed (bad or missing content, no window)\n"
         ".TP\n.B 2\nbad arguments, an unusable data directory or a record that cannot be played\n"
         ".TP\n.B 3\nanother copy is running on the same data directory\n";
    return m;
}

// On an error the options read so far stay in the result, so a caller must look at `error` before
// using them. An empty list gives the defaults. Repeating an option is no error; the last value
// holds.
ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        std::string value;
        bool inlineValue = false;
        // Splits at the first '=' and only in arguments that begin with "--": "--script=a=b.txt"
        // gives "--script" and "a=b.txt".
        if (size_t eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            inlineValue = true;
        }
        // Leaves the option's value in `value`, from behind the '=' or else from the next
        // argument. Taking the next argument also moves `i` on, so the loop does not read it again
        // as an option.
        auto needValue = [&](const char* what) -> bool {
            if (inlineValue) return true;
            if (i + 1 >= args.size()) {
                r.error = arg + " needs " + what;
                return false;
            }
            value = args[++i];
            return true;
        };
        // Makes "--demo=1" an error instead of dropping the value unseen. On false the error is
        // already set and the caller only has to return.
        auto noValue = [&]() -> bool {
            if (inlineValue) r.error = arg + " takes no value";
            return !inlineValue;
        };

        if (arg == "--help" || arg == "-h") {
            if (!noValue()) return r;
            // Parsing goes on after --help and --version, so a bad argument later in the line
            // still ends in an error.
            o.help = true;
        } else if (arg == "--version") {
            if (!noValue()) return r;
            o.version = true;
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
            // Zero is a valid count, so this asks whether the optional is set, not whether the
            // number is nonzero.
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
            // "--data-dir=" gets through needValue with an empty value, as does an empty argument,
            // so emptiness needs its own check.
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
            // The parsed mode is used only to check the word; Options keeps the text, where ""
            // still means that no mode was given.
            if (!game::ParseAdsMode(value)) {
                r.error = "--ads knows video, instant, decline and error, not \"" + value + "\"";
                return r;
            }
            o.ads = value;
        } else if (arg == "--renderer") {
            if (!needValue("auto, gpu or software")) return r;
            // Auto is assigned although it is the default, so that "--renderer gpu --renderer
            // auto" ends as auto.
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
            // The three options share this check and differ only in the field that receives the
            // path; `arg` both names the option in the error and picks the field.
            if (value.empty()) {
                r.error = arg + " needs a file";
                return r;
            }
            (arg == "--record" ? o.record : arg == "--replay" ? o.replay : o.traceHash) = value;
        } else {
            // Quotes the argument as typed, since `arg` has lost any "=value" by now. No value was
            // taken on this path, so `i` still points at it.
            r.error = "unknown option \"" + args[i] + "\" (see quiver --help)";
            return r;
        }
    }
    // Runs after the loop, so it does not matter whether --replay stands before or after the
    // option it conflicts with. Without a conflict this sets the empty string that means success.
    r.error = ReplayConflicts(args, o);
    return r;
}

// Searches the arguments as typed, in both forms, "--seed 5" and "--seed=5", so `args` must be the
// list that `o` was parsed from. With several conflicts it names the first in its own list:
// --record comes before --seed wherever they stand on the line.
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
    // XDG base directories have to be absolute, so an empty or relative value is passed over and
    // HOME is tried next.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
        return std::filesystem::path(xdg) / "quiver";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local/share/quiver";
    // With neither variable usable, the result depends on the folder the program was started from.
    // This function only builds the path; it does not create the directory.
    return std::filesystem::current_path() / "quiver-data";
}

} // namespace app
