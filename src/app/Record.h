#pragma once
// A record of play: everything a match was fed from outside the game, by frame, so that the same
// build plays it again to the same end. The start (seed, date, launch options, screen size, the
// saved values the match began from) and then, in the order they happened, touches and window sizes
// from the window, what reached the game's keys and controllers (from the window or the script), the
// script lines that change play and every change of frame length.
//
// On disk it is one JSON object (version 1):
//   {"quiver-record": 1, "build": "0.1.0+80199a2c1e4f", "seed": 11, "today": "2026-12-22",
//    "options": {"start": "campaign", "demo": false, "headless": true},
//    "screen": [1280, 720], "frameTicks": 50000, "frames": 9000,
//    "prefs": {"Gold": ["int", 5], "BowUnlocked": ["intlist", [0, 32]], ...},
//    "events": [[0, "script", "autoplay", "on"], [12, "down", 0, 640, 360], [13, "move", 0, 600, 380],
//               [14, "up", 0, 600, 380], [20, "key", "F11"], [20, "size", 1920, 1080],
//               [21, "dt", 48000], [30, "keydown", "LeftShift"], [42, "keyup", "LeftShift"],
//               [50, "connect", 0], [51, "axis", 0, "righttrigger", 0.75], [60, "disconnect", 0],
//               [70, "wheel", -2]]}
// An event's frame is the number of frames played before it was fed; "dt" sets the length in ticks of
// the frames after it. Touch positions are render pixels, as engine::Input takes them. "key" is one
// of the window's own keys (full screen); "keydown"/"keyup" are the game's keys by engine::Input's
// names; "connect", "disconnect" and "axis" are controllers by player slot, axes as Input holds them
// (sticks -1 to 1, triggers 0 to 1); "wheel" is the mouse wheel's notches in that frame. "build" is the build that recorded it (app/BuildInfo.h): a
// replay on another build is warned of, not refused, since replaying an old record on a fixed build
// is how a fix is checked; the play may part from the record's there.
#include <cstdint>
#include <filesystem>
#include <istream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Clock.h"
#include "engine/core/Input.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"

namespace app {

struct PlayEvent {
    enum class Kind : uint8_t {
        Down,
        Move,
        Up,
        Key,
        Size,
        FrameTicks,
        Script,
        KeyDown,
        KeyUp,
        Connect,
        Disconnect,
        Axis,
        Wheel
    };
    int64_t frame = 0;
    Kind kind = Kind::Down;
    int id = 0;                            // Down, Move, Up: the finger; Connect, Disconnect, Axis: the slot
    engine::Vec2 pos;                      // Down, Move, Up
    int w = 0, h = 0;                      // Size: the window's pixels
    engine::Ticks ticks = 0;               // FrameTicks
    std::string key;                       // Key: its SDL name
    std::vector<std::string> words;        // Script: the verb, then its arguments
    engine::Key input = engine::Key::None; // KeyDown, KeyUp
    engine::GamepadAxis axis = engine::GamepadAxis::LeftX; // Axis
    float value = 0;                                       // Axis; Wheel: notches
};

// The events of a record, packed (24 bytes each, their texts apart): a long record holds millions.
// Read by value; a by-value PlayEvent is cheap but for its texts, so the loops that only look at
// frames and kinds use frame() and kind().
class PlayEvents {
  public:
    size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    PlayEvent operator[](size_t i) const;
    PlayEvent back() const { return (*this)[items_.size() - 1]; }
    int64_t frame(size_t i) const { return items_[i].frame; }
    PlayEvent::Kind kind(size_t i) const { return items_[i].kind; }
    void push_back(const PlayEvent& e);
    void reserve(size_t n) { items_.reserve(n); }
    void clear();
    // An Axis event's value, replaced.
    void SetValue(size_t i, float v) { items_[i].value = v; }

  private:
    struct Packed {
        int64_t frame = 0;
        PlayEvent::Kind kind = PlayEvent::Kind::Down;
        uint8_t code = 0; // KeyDown, KeyUp: the key; Axis: the axis
        int32_t id = 0;
        union {
            engine::Vec2 pos;
            struct {
                int32_t w, h;
            } size;
            engine::Ticks ticks;
            float value;
            uint64_t text; // Key, Script: where the words start in texts_
        };
        Packed() : ticks(0) {}
    };
    static_assert(sizeof(Packed) == 24);
    std::vector<Packed> items_;
    std::string texts_; // per event: a count of words, then each word's length and bytes
};

struct PlayRecord {
    static constexpr int kVersion = 1;
    // Larger files are refused unread: an hour of a busy window is a few megabytes.
    static constexpr uintmax_t kMaxBytes = 64u << 20;
    // 24 hours of play at 60 frames a second; a record stating more is refused.
    static constexpr int64_t kMaxFrames = 24 * 3600 * 60;
    // At most this many fingers are down at once; a real screen knows a few dozen.
    static constexpr int kMaxFingersDown = engine::Input::kMaxTouches;

    std::string build; // "" in records older than the build id
    uint64_t seed = 0;
    engine::Date today;
    bool startCampaign = false, demo = false, headless = true;
    int screenW = 1280, screenH = 720;
    engine::Ticks frameTicks = engine::kTicksPerSecond / 60;
    int64_t frames = 0;
    nlohmann::json prefs = nlohmann::json::object(); // key -> [type, value]
    PlayEvents events;
};

// The file's text: the start on the first lines, then one event per line.
std::string RecordToText(const PlayRecord& record);
// Reads a record as a stream (never the whole document in memory), nested at most a few levels,
// with its saved values bounded in number. False with `error` naming what is wrong ("event 12:
// ...") when the text is not a record this build can play.
// `sizeHint`: the text's length where known, to reserve room for its events at once.
bool RecordFromText(std::istream& text, PlayRecord& record, std::string& error, uintmax_t sizeHint = 0);
bool RecordFromJson(const nlohmann::json& doc, PlayRecord& record, std::string& error);
// Reads and checks a record file: it must exist, be a regular file no larger than kMaxBytes, hold
// JSON and be of this version. `error` names the file.
bool LoadRecord(const std::filesystem::path& file, PlayRecord& record, std::string& error);

} // namespace app
