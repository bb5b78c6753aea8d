/*
 * Notes what reaches the game during a match and later feeds it back at the same frames. Begin
 * chooses recording, replaying or neither, and StartPrefs, StartScreen and AttachScript then save
 * or restore the starting state. Between drives the rest: it sets frame_, which Note stamps on
 * events while recording, and during a replay it passes the events that are due to Feed. Recorded
 * events stay in memory until Finish writes them.
 */
#include "app/RecordSession.h"

#include <random>
#include <set>
#include <system_error>

#include "app/BuildInfo.h"
#include "app/InputEvents.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/SafeFile.h"
#include "engine/core/Screen.h"

namespace app {
namespace {

const std::set<std::string>& PlayVerbs() {
    static const std::set<std::string> verbs = {"tap",   "touch",    "drag",   "start", "seed",
                                                "today", "autoplay", "revive", "ads",   "unlock", "pause"};
    return verbs;
}

// Their effect reaches engine::Input (`gamepad` through SDL's virtual controllers) and is noted there.
const std::set<std::string>& InputVerbs() {
    static const std::set<std::string> verbs = {"key", "gamepad"};
    return verbs;
}

const std::set<std::string>& WatchingVerbs() {
    // A shared record must not write files or open pages on the viewer's machine.
    static const std::set<std::string> verbs = {"frames",     "wait",  "dump", "expect",
                                                "screenshot", "share", "page", "promotion"};
    return verbs;
}

// Returns an empty string when the target will do. A bare file name has no parent path and skips
// the directory test, and a file that does not exist yet passes. The error_code overloads report
// failures without throwing.
std::string CheckTarget(const std::filesystem::path& file) {
    std::error_code ec;
    std::filesystem::path dir = file.parent_path();
    if (!dir.empty() && !std::filesystem::is_directory(dir, ec))
        return "--record " + file.string() + ": no such directory " + dir.string();
    auto status = std::filesystem::status(file, ec);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
        return "--record " + file.string() + ": not a regular file";
    return "";
}

} // namespace

bool ChangesPlay(const std::string& verb) { return PlayVerbs().count(verb) > 0; }
bool OnlyWatches(const std::string& verb) { return WatchingVerbs().count(verb) > 0; }
bool FeedsInput(const std::string& verb) { return InputVerbs().count(verb) > 0; }

PlaySession::~PlaySession() {
    // Without this, Input would keep calling a destroyed object if Finish had not run. A listener
    // set by someone else stays in place.
    if (engine::Input::listener() == this) engine::Input::SetListener(nullptr);
}

bool PlaySession::Begin(Options& options, std::string& error) {
    if (options.replay) {
        if (!LoadRecord(*options.replay, record_, error)) return false;
        if (record_.build != BuildId())
            engine::LogWarning(
                "record " + options.replay->string() + " was made by " +
                (record_.build.empty() ? std::string("an unnamed build") : "build " + record_.build) +
                ", this is build " + BuildId() + ": it may play another way from where they differ");
        replayPath_ = *options.replay;
        options.seed = record_.seed;
        options.today = record_.today;
        options.startCampaign = record_.startCampaign;
        options.demo = record_.demo;
        ticks_ = record_.frameTicks;
        return true;
    }
    // Reached only without a replay, so when both options are set the replay wins and nothing is
    // recorded.
    if (!options.record) return true;
    if (error = CheckTarget(*options.record); !error.empty()) return false;
    recordPath_ = *options.record;
    engine::Input::SetListener(this);
    // A match recorded without a seed or a date still gets one of each, so that it can be replayed on
    // another day; the date stays fixed through midnight.
    if (!options.seed) {
        // Each draw gives 32 bits: the first goes to the upper half, the second to the lower. The
        // cast must come before the shift, because shifting a 32-bit value by 32 is undefined.
        std::random_device device;
        options.seed = (static_cast<uint64_t>(device()) << 32) ^ device();
    }
    if (!options.today) options.today = engine::Clock::Today();
    record_.build = BuildId();
    record_.seed = *options.seed;
    record_.today = *options.today;
    record_.startCampaign = options.startCampaign;
    record_.demo = options.demo;
    record_.headless = options.headless;
    ticks_ = record_.frameTicks;
    return true;
}

void PlaySession::StartPrefs(engine::Prefs& prefs) {
    using nlohmann::json;
    if (recording()) {
        json saved = json::object();
        for (const auto& entry : prefs.All()) {
            // The order must match the alternatives of the stored variant, since index() picks the
            // name. An entry at index 2 holding "abc" is saved as ["string", "abc"], and a replay
            // chooses the setter by that name.
            static const char* types[] = {"int", "float", "string", "intlist"};
            const auto& key = entry.first;
            const auto& value = entry.second;
            std::visit([&](const auto& v) { saved[key] = json::array({types[value.index()], v}); }, value);
        }
        record_.prefs = std::move(saved);
        return;
    }
    if (!replayed()) return;
    // The store is in memory: a replay never touches the player's own progress.
    prefs.DeleteAll();
    for (const auto& [key, entry] : record_.prefs.items()) {
        const std::string& type = entry[0].get_ref<const std::string&>();
        if (type == "int")
            prefs.SetInt(key, entry[1].get<int32_t>());
        else if (type == "float")
            prefs.SetFloat(key, entry[1].get<float>());
        else if (type == "string")
            prefs.SetString(key, entry[1].get<std::string>());
        else
            prefs.SetIntList(key, entry[1].get<std::vector<int32_t>>());
    }
}

void PlaySession::StartScreen() {
    if (recording()) {
        record_.screenW = engine::Screen::windowWidth;
        record_.screenH = engine::Screen::windowHeight;
    } else if (replayed()) {
        engine::Screen::ApplyWindowSize(record_.screenW, record_.screenH);
    }
}

bool PlaySession::AttachScript(engine::Script& script, std::string& error) {
    // Feed looks verbs up through this pointer during a replay, so the script must outlive it.
    script_ = &script;
    if (recording()) {
        for (const std::string& name : script.VerbNames()) {
            if (!ChangesPlay(name)) continue;
            engine::Script::Verb* verb = script.FindVerb(name);
            // A copy taken before run is replaced; calling verb->run inside the wrapper would make
            // it call itself without end.
            auto run = verb->run;
            verb->run = [this, name, run](const std::vector<std::string>& args, engine::ScriptPause& p) {
                // Only a run that succeeds is noted. A tap that reports a problem while its widget
                // is missing and then works at frame 40 leaves one event, at frame 40.
                std::string e = run(args, p);
                if (e.empty()) {
                    PlayEvent ev;
                    ev.kind = PlayEvent::Kind::Script;
                    ev.words.push_back(name);
                    ev.words.insert(ev.words.end(), args.begin(), args.end());
                    Note(std::move(ev));
                }
                return e;
            };
        }
        return true;
    }
    if (!replayed()) return true;
    // Script lines are all checked up front, so a record with a bad one is refused as a whole and
    // not partway through a match. Messages count events from 1: index 0 is event 1.
    for (size_t i = 0; i < record_.events.size(); ++i) {
        if (record_.events.kind(i) != PlayEvent::Kind::Script) continue;
        const PlayEvent e = record_.events[i];
        std::string where = "record " + replayPath_->string() + ": event " + std::to_string(i + 1) + " ";
        engine::Script::Verb* verb = script.FindVerb(e.words[0]);
        if (verb && FeedsInput(e.words[0])) {
            // Its keys or controllers would be fed twice, or (controllers) set aside while replaying.
            error = where + "is a line whose input a record keeps instead: \"" + e.words[0] + "\"";
            return false;
        }
        if (!verb || !ChangesPlay(e.words[0])) {
            error = where + "is not a line that changes play: \"" + e.words[0] + "\"";
            return false;
        }
        std::vector<std::string> args(e.words.begin() + 1, e.words.end());
        int n = static_cast<int>(args.size());
        // The count is tested first because a check may index its words directly. For touch, which
        // takes 3 to 4 words, the line "touch down 5" gives n = 2 and is refused before CheckTouch
        // reads a third.
        std::string why = n < verb->minArgs || n > verb->maxArgs ? "has the wrong number of words"
                          : verb->check                          ? verb->check(args)
                                                                 : "";
        if (!why.empty()) {
            error = where + "(" + e.words[0] + "): " + why;
            return false;
        }
    }
    return true;
}

// Stamps the event with the frame last given to Between, and drops it outside recording so that
// callers need no test of their own. While the counts given to Between do not go down, the list
// stays sorted by frame, which Between and OnGamepadAxis rely on.
void PlaySession::Note(PlayEvent e) {
    if (!recording()) return;
    e.frame = frame_;
    record_.events.push_back(std::move(e));
}

// Touches are noted here, not in a listener callback. Script taps and drags go straight to
// engine::Input, so they are kept as script lines and not a second time as touches.
void PlaySession::Touch(PlayEvent::Kind kind, int id, engine::Vec2 pos) {
    if (replaying()) return;
    if (kind == PlayEvent::Kind::Down)
        engine::Input::PressDown(id, pos);
    else if (kind == PlayEvent::Kind::Move)
        engine::Input::MoveTo(id, pos);
    else
        engine::Input::Release(id, pos);
    PlayEvent e;
    e.kind = kind;
    e.id = id;
    e.pos = pos;
    Note(std::move(e));
}

void PlaySession::Key(const std::string& name) {
    PlayEvent e;
    e.kind = PlayEvent::Kind::Key;
    e.key = name;
    Note(std::move(e));
}

bool PlaySession::InputEvent(const SDL_Event& e) {
    if (!replaying()) return FeedInputEvent(e);
    // The listed types are claimed but dropped while a replay plays; others go back to the caller
    // as not handled. In live play nothing is noted here, because the listener callbacks do that.
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_MOUSEWHEEL:
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERAXISMOTION:
        return true;
    default:
        return false;
    }
}

void PlaySession::OnKey(engine::Key key, bool down) {
    PlayEvent e;
    e.kind = down ? PlayEvent::Kind::KeyDown : PlayEvent::Kind::KeyUp;
    e.input = key;
    Note(std::move(e));
}

void PlaySession::OnGamepadConnected(int slot, bool connected) {
    PlayEvent e;
    e.kind = connected ? PlayEvent::Kind::Connect : PlayEvent::Kind::Disconnect;
    e.id = slot;
    Note(std::move(e));
}

void PlaySession::OnWheel(float notches) {
    PlayEvent e;
    e.kind = PlayEvent::Kind::Wheel;
    e.value = notches;
    Note(std::move(e));
}

void PlaySession::OnGamepadAxis(int slot, engine::GamepadAxis axis, float value) {
    if (!recording()) return;
    // A stick sends many values a frame and only the frame's last one is seen, so it replaces an
    // earlier one of this frame, unless the controller came or went between them (which rests it).
    for (size_t i = record_.events.size(); i-- > 0 && record_.events.frame(i) == frame_;) {
        const PlayEvent::Kind kind = record_.events.kind(i);
        if (kind != PlayEvent::Kind::Connect && kind != PlayEvent::Kind::Disconnect && kind != PlayEvent::Kind::Axis)
            continue;
        const PlayEvent e = record_.events[i];
        bool pad = kind == PlayEvent::Kind::Connect || kind == PlayEvent::Kind::Disconnect;
        if (pad && e.id == slot) break;
        if (kind == PlayEvent::Kind::Axis && e.id == slot && e.axis == axis) {
            record_.events.SetValue(i, value);
            return;
        }
    }
    PlayEvent e;
    e.kind = PlayEvent::Kind::Axis;
    e.id = slot;
    e.axis = axis;
    e.value = value;
    Note(std::move(e));
}

bool PlaySession::WindowSize(int w, int h) {
    if (replaying()) return false;
    PlayEvent e;
    e.kind = PlayEvent::Kind::Size;
    e.w = w;
    e.h = h;
    Note(std::move(e));
    return true;
}

engine::Ticks PlaySession::FrameLength(engine::Ticks measured) {
    if (replaying()) return ticks_;
    // Only changes are noted, counted from the record's own starting length, which a replay starts
    // from too. If that is 100, measured lengths of 100, 120, 120 give a single event with 120.
    if (recording() && measured != ticks_) {
        PlayEvent e;
        e.kind = PlayEvent::Kind::FrameTicks;
        e.ticks = measured;
        Note(std::move(e));
    }
    ticks_ = measured;
    return measured;
}

bool PlaySession::Between(int64_t framesPlayed) {
    frame_ = framesPlayed;
    if (!replaying()) return true;
    // Takes the events due by now in recorded order. next_ moves on before the result is known, so
    // an event that fails is not fed again.
    while (next_ < record_.events.size() && record_.events.frame(next_) <= frame_)
        if (!Feed(record_.events[next_++])) return false;
    // Tested after feeding so that the final frame's events still count: with 300 frames recorded,
    // Between(300) feeds the events stamped 300 and then ends the replay. From then on replaying()
    // is false and the window's input goes through.
    if (frame_ >= record_.frames) {
        replayOver_ = endPending_ = true;
        HandOver();
    }
    return true;
}

void PlaySession::HandOver() {
    using engine::Input;
    // The flags kept by Feed tell what is still held, so keys already let go get no second
    // release. The record's controllers leave before OpenGamepads brings in the real ones.
    for (size_t k = 0; k < keysDown_.size(); ++k)
        if (keysDown_[k]) Input::KeyEvent(static_cast<engine::Key>(k), false);
    for (int slot = 0; slot < Input::kMaxGamepads; ++slot)
        if (padsIn_[static_cast<size_t>(slot)]) Input::GamepadConnected(slot, false);
    keysDown_ = {};
    padsIn_ = {};
    // Controllers plugged in while the replay played were set aside; they join now.
    OpenGamepads();
}

bool PlaySession::Feed(const PlayEvent& e) {
    switch (e.kind) {
    case PlayEvent::Kind::Down:
        engine::Input::PressDown(e.id, e.pos);
        break;
    case PlayEvent::Kind::Move:
        engine::Input::MoveTo(e.id, e.pos);
        break;
    case PlayEvent::Kind::Up:
        engine::Input::Release(e.id, e.pos);
        break;
    case PlayEvent::Kind::Key:
        // The window's own keys (full screen) are the viewer's business; what they change for play,
        // the window's size, has its own events.
        break;
    case PlayEvent::Kind::Size:
        engine::Screen::ApplyWindowSize(e.w, e.h);
        break;
    case PlayEvent::Kind::FrameTicks:
        ticks_ = e.ticks;
        break;
    case PlayEvent::Kind::KeyDown:
    case PlayEvent::Kind::KeyUp:
        engine::Input::KeyEvent(e.input, e.kind == PlayEvent::Kind::KeyDown);
        keysDown_[static_cast<size_t>(e.input)] = e.kind == PlayEvent::Kind::KeyDown;
        break;
    case PlayEvent::Kind::Connect:
    case PlayEvent::Kind::Disconnect:
        engine::Input::GamepadConnected(e.id, e.kind == PlayEvent::Kind::Connect);
        padsIn_[static_cast<size_t>(e.id)] = e.kind == PlayEvent::Kind::Connect;
        break;
    case PlayEvent::Kind::Axis:
        engine::Input::GamepadAxisEvent(e.id, e.axis, e.value);
        break;
    case PlayEvent::Kind::Wheel:
        engine::Input::WheelEvent(e.value);
        break;
    // Verbs are wrapped only when recording, so this runs the plain command. The pause it asks for
    // is ignored, since later events carry their own frames. A drag is fed once, and DragPlayer
    // makes its moves.
    case PlayEvent::Kind::Script: {
        engine::Script::Verb* verb = script_ ? script_->FindVerb(e.words[0]) : nullptr;
        std::vector<std::string> args(e.words.begin() + 1, e.words.end());
        engine::ScriptPause pause;
        std::string why = verb ? verb->run(args, pause) : "no such command";
        if (!why.empty()) {
            error_ = "replay " + replayPath_->string() + ": frame " + std::to_string(e.frame) + ": " + why +
                     " (the match went otherwise than when it was recorded)";
            return false;
        }
        break;
    }
    }
    return true;
}

bool PlaySession::TakeReplayEnd() {
    bool end = endPending_;
    endPending_ = false;
    return end;
}

bool PlaySession::Finish(int64_t framesPlayed, std::string& error) {
    if (!recording()) return true;
    // Controllers closed on the way out are no part of the match.
    if (engine::Input::listener() == this) engine::Input::SetListener(nullptr);
    // Between ends a replay at this count, so quiet frames after the last event are played as
    // well.
    record_.frames = framesPlayed;
    std::string why;
    if (engine::WriteFileAtomic(*recordPath_, RecordToText(record_), &why)) return true;
    error = "cannot write the record: " + why;
    return false;
}

} // namespace app
