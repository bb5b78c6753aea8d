/*
 * Converts a PlayRecord to JSON text and back, and keeps its events packed in memory. Writing goes
 * through RecordToText, which unpacks one event at a time. Reading runs from LoadRecord through
 * LimitedFileBuf into RecordFromText, where a SAX handler checks and packs each event as it
 * arrives and gathers the remaining top-level fields in a small JSON object. Those fields are
 * judged only after the whole text has been parsed, so they may come in any order, before or after
 * the events. Errors are therefore reported by rank: malformed text first, then a bad start, then
 * the first bad event, then events past the last frame.
 */
#include "app/Record.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <optional>
#include <sstream>
#include <streambuf>
#include <system_error>

#include "engine/core/SafeFile.h"

namespace app {
namespace {

using nlohmann::json;

// The position of a name is the value of its PlayEvent::Kind, and the code casts both ways: "dt"
// at index 5 is FrameTicks. The assert below compares only the counts, so two swapped names would
// still compile and change the meaning of saved records.
constexpr const char* kKinds[] = {"down",   "move",    "up",    "key",     "size",       "dt",
                                  "script", "keydown", "keyup", "connect", "disconnect", "axis",
                                  "wheel"};
constexpr int kKindCount = static_cast<int>(std::size(kKinds));
static_assert(kKindCount == static_cast<int>(PlayEvent::Kind::Wheel) + 1);
// As the `gamepad` script line names them.
constexpr const char* kAxes[] = {"leftx", "lefty", "rightx", "righty", "lefttrigger", "righttrigger"};
// As with the kinds, the index is cast to and from GamepadAxis, so the order matters and not just
// the count this checks.
static_assert(std::size(kAxes) == static_cast<size_t>(engine::GamepadAxis::Count));
// This is 16384, which the error texts below spell out in words, so the number and the texts have
// to change together.
constexpr int kMaxPixels = 1 << 14;
constexpr int kMaxFinger = 1'000'000;
constexpr size_t kMaxWord = 4096;
// Far more notches than a wheel turns in one frame.
constexpr double kMaxNotches = 1000;

const char* KindName(PlayEvent::Kind k) { return kKinds[static_cast<int>(k)]; }

// Accepts whole numbers only; 3.0 is refused. The unsigned case comes first because
// is_number_integer() is true for unsigned values as well, and one above the int64_t maximum would
// turn negative in the cast. `out` is written even when the range check then fails, so callers
// must not use it after false.
bool Int(const json& v, int64_t lo, int64_t hi, int64_t& out) {
    if (v.is_number_unsigned()) {
        if (v.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return false;
        out = static_cast<int64_t>(v.get<uint64_t>());
    } else if (v.is_number_integer()) {
        out = v.get<int64_t>();
    } else {
        return false;
    }
    return out >= lo && out <= hi;
}

// Fractions are fine here, unlike in Int. The limit of a million either way keeps the narrowing to
// float within range, and `out` is left alone on failure.
bool Pixel(const json& v, float& out) {
    if (!v.is_number()) return false;
    double d = v.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > 1e6) return false;
    out = static_cast<float>(d);
    return true;
}

// The arguments follow frame and kind in the order EventFromJson expects, so the two switches must
// change together. A finger 0 put down at 640, 360 in frame 12 becomes [12, "down", 0, 640.0,
// 360.0].
json EventToJson(const PlayEvent& e) {
    json a = json::array({e.frame, KindName(e.kind)});
    switch (e.kind) {
    case PlayEvent::Kind::Down:
    case PlayEvent::Kind::Move:
    case PlayEvent::Kind::Up:
        a.push_back(e.id);
        a.push_back(e.pos.x);
        a.push_back(e.pos.y);
        break;
    case PlayEvent::Kind::Key:
        a.push_back(e.key);
        break;
    case PlayEvent::Kind::Size:
        a.push_back(e.w);
        a.push_back(e.h);
        break;
    case PlayEvent::Kind::FrameTicks:
        a.push_back(e.ticks);
        break;
    case PlayEvent::Kind::Script:
        // Each word is its own element, which makes this the one kind whose array varies in
        // length.
        for (const std::string& w : e.words) a.push_back(w);
        break;
    case PlayEvent::Kind::KeyDown:
    case PlayEvent::Kind::KeyUp:
        a.push_back(engine::Input::KeyName(e.input));
        break;
    case PlayEvent::Kind::Connect:
    case PlayEvent::Kind::Disconnect:
        a.push_back(e.id);
        break;
    case PlayEvent::Kind::Axis:
        a.push_back(e.id);
        a.push_back(kAxes[static_cast<size_t>(e.axis)]);
        a.push_back(e.value);
        break;
    case PlayEvent::Kind::Wheel:
        a.push_back(e.value);
        break;
    }
    return a;
}

// One event from its array; "" or what is wrong with it.
std::string EventFromJson(const json& a, PlayEvent& e) {
    // The size test has to come first, since a[0] and a[1] are read right after it. Later cases do
    // the same: args() or a size test stands at the head of each condition and short-circuits the
    // indexing.
    if (!a.is_array() || a.size() < 2) return "is not [frame, kind, ...]";
    if (!Int(a[0], 0, std::numeric_limits<int64_t>::max(), e.frame)) return "has no frame number";
    if (!a[1].is_string()) return "has no kind";
    const std::string& kind = a[1].get_ref<const std::string&>();
    int k = 0;
    while (k < kKindCount && kind != kKinds[k]) ++k;
    if (k == kKindCount) return "has an unknown kind \"" + kind + "\"";
    e.kind = static_cast<PlayEvent::Kind>(k);
    // Exactly n arguments after frame and kind: args(3) wants five elements, so surplus ones are
    // refused too.
    auto args = [&](size_t n) { return a.size() == 2 + n; };
    // 64-bit scratch for Int. The casts to int further down lose nothing because each range passed
    // to Int fits in an int.
    int64_t v = 0, w = 0;
    switch (e.kind) {
    case PlayEvent::Kind::Down:
    case PlayEvent::Kind::Move:
    case PlayEvent::Kind::Up:
        if (!args(3) || !Int(a[2], 0, kMaxFinger, v) || !Pixel(a[3], e.pos.x) || !Pixel(a[4], e.pos.y))
            return "needs a finger and a position: [frame, \"" + kind + "\", id, x, y]";
        e.id = static_cast<int>(v);
        return "";
    case PlayEvent::Kind::Key:
        if (!args(1) || !a[2].is_string() || a[2].get_ref<const std::string&>().size() > 64)
            return "needs a key name";
        e.key = a[2].get<std::string>();
        return "";
    case PlayEvent::Kind::Size:
        if (!args(2) || !Int(a[2], 1, kMaxPixels, v) || !Int(a[3], 1, kMaxPixels, w))
            return "needs a window size of 1 to 16384 pixels";
        e.w = static_cast<int>(v);
        e.h = static_cast<int>(w);
        return "";
    case PlayEvent::Kind::FrameTicks:
        if (!args(1) || !Int(a[2], 1, engine::kTicksPerSecond, v))
            return "needs a frame length of 1 to 3000000 ticks";
        e.ticks = v;
        return "";
    case PlayEvent::Kind::Script:
        if (a.size() < 3) return "needs a script line";
        for (size_t i = 2; i < a.size(); ++i) {
            if (!a[i].is_string() || a[i].get_ref<const std::string&>().size() > kMaxWord)
                return "has a script word that is not a short text";
            // Appends to whatever `e` holds, so the caller has to pass a fresh PlayEvent, as
            // RecordSax::Finish does.
            e.words.push_back(a[i].get<std::string>());
        }
        return "";
    case PlayEvent::Kind::KeyDown:
    case PlayEvent::Kind::KeyUp:
        // The lookup is assigned within the condition and runs only once a[2] is known to be a
        // string. Key::None stands for a name that was not found.
        if (!args(1) || !a[2].is_string() ||
            (e.input = engine::Input::KeyFromName(a[2].get_ref<const std::string&>())) == engine::Key::None)
            return "needs a key the game knows (LeftShift, W, Up...): [frame, \"" + kind + "\", key]";
        return "";
    case PlayEvent::Kind::Connect:
    case PlayEvent::Kind::Disconnect:
        if (!args(1) || !Int(a[2], 0, engine::Input::kMaxGamepads - 1, v))
            return "needs a controller slot 0 to 3: [frame, \"" + kind + "\", slot]";
        e.id = static_cast<int>(v);
        return "";
    case PlayEvent::Kind::Axis: {
        const char* usage = "needs a slot 0 to 3, an axis (leftx, lefty, rightx, righty, lefttrigger, "
                            "righttrigger) and a value: [frame, \"axis\", slot, axis, value]";
        if (!args(3) || !Int(a[2], 0, engine::Input::kMaxGamepads - 1, v) || !a[3].is_string()) return usage;
        const std::string& name = a[3].get_ref<const std::string&>();
        size_t i = 0;
        while (i < std::size(kAxes) && name != kAxes[i]) ++i;
        if (i == std::size(kAxes)) return usage;
        e.id = static_cast<int>(v);
        e.axis = static_cast<engine::GamepadAxis>(i);
        // What Input holds: a stick reads -1 to 1, a trigger 0 to 1.
        double lo = e.axis >= engine::GamepadAxis::LeftTrigger ? 0 : -1;
        // Written as a negated "within range" so that a NaN, for which both comparisons are false,
        // is refused as well. The wheel's limit below is negated for the same reason.
        if (!a[4].is_number() || !(a[4].get<double>() >= lo && a[4].get<double>() <= 1))
            return std::string("has an axis value outside ") +
                   (lo == 0 ? "0 to 1 (a trigger)" : "-1 to 1 (a stick)");
        e.value = a[4].get<float>();
        return "";
    }
    case PlayEvent::Kind::Wheel:
        if (!args(1) || !a[2].is_number() || !(std::fabs(a[2].get<double>()) <= kMaxNotches) || a[2].get<double>() == 0)
            return "needs the wheel's notches, not 0 and at most 1000 either way: [frame, \"wheel\", notches]";
        e.value = a[2].get<float>();
        return "";
    }
    return "";
}

// Returns "" or the first entry that does not fit its stated type. Nothing is converted:
// CheckStart stores the same JSON afterwards. An empty object passes, while a missing "prefs"
// arrives as null and fails.
std::string CheckPrefs(const json& prefs) {
    if (!prefs.is_object()) return "\"prefs\" is not an object";
    for (auto& [key, entry] : prefs.items()) {
        std::string where = "saved value \"" + key + "\" ";
        if (!entry.is_array() || entry.size() != 2 || !entry[0].is_string())
            return where + "is not [type, value]";
        const std::string& type = entry[0].get_ref<const std::string&>();
        const json& value = entry[1];
        int64_t n = 0;
        bool ok = false;
        if (type == "int") {
            ok = Int(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), n);
        } else if (type == "float") {
            // A whole number such as 5 counts as a float here.
            ok = value.is_number() && std::isfinite(value.get<double>());
        } else if (type == "string") {
            ok = value.is_string();
        } else if (type == "intlist") {
            ok = value.is_array();
            // For a value that is no array, `ok` is already false and the short circuit keeps Int
            // from running. An empty list passes.
            for (const json& x : value)
                ok =
                    ok && Int(x, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), n);
        } else {
            return where + "has an unknown type \"" + type + "\"";
        }
        if (!ok) return where + "does not hold a " + type;
    }
    return "";
}

} // namespace

std::string RecordToText(const PlayRecord& r) {
    // The JSON object sorts its keys by name, so the start is written alphabetically and not in
    // the order given here. The version is put in by hand below so that it leads the text.
    json head = {{"build", r.build},
                 {"seed", r.seed},
                 {"today", r.today.ToString()},
                 {"options",
                  {{"start", r.startCampaign ? json("campaign") : json(nullptr)},
                   {"demo", r.demo},
                   {"headless", r.headless}}},
                 {"screen", {r.screenW, r.screenH}},
                 {"frameTicks", r.frameTicks},
                 {"frames", r.frames}};
    std::string out = "{\"quiver-record\": " + std::to_string(PlayRecord::kVersion);
    for (auto& [key, value] : head.items()) out += ",\n\"" + key + "\": " + value.dump();
    out += ",\n\"prefs\": " + r.prefs.dump();
    out += ",\n\"events\": [";
    // Indexing unpacks one event at a time. The separator goes before each event but the first, so
    // an empty list comes out as [].
    for (size_t i = 0; i < r.events.size(); ++i) out += (i ? ",\n" : "\n") + EventToJson(r.events[i]).dump();
    out += "]}\n";
    return out;
}

// --- packed events ---------------------------------------------------------------------------------

void PlayEvents::push_back(const PlayEvent& e) {
    Packed p;
    p.frame = e.frame;
    p.kind = e.kind;
    p.id = e.id;
    // Appends a word list to texts_ and keeps its starting offset. The words "autoplay" and "on"
    // take 4 bytes for the count, 4 + 8 for the first and 4 + 2 for the second: 22 in all. The
    // lengths are in the machine's own byte order, which is fine as this layout stays in memory.
    auto words = [&](const std::vector<std::string>& list) {
        p.text = texts_.size();
        auto put32 = [&](uint32_t v) { texts_.append(reinterpret_cast<const char*>(&v), sizeof v); };
        put32(static_cast<uint32_t>(list.size()));
        for (const std::string& w : list) {
            put32(static_cast<uint32_t>(w.size()));
            texts_ += w;
        }
    };
    switch (e.kind) {
    case PlayEvent::Kind::Down:
    case PlayEvent::Kind::Move:
    case PlayEvent::Kind::Up:
        p.pos = e.pos;
        break;
    case PlayEvent::Kind::Key:
        // A single key name is stored as a list of one word, so both kinds with text share one
        // layout.
        words({e.key});
        break;
    case PlayEvent::Kind::Size:
        p.size = {e.w, e.h};
        break;
    case PlayEvent::Kind::FrameTicks:
        p.ticks = e.ticks;
        break;
    case PlayEvent::Kind::Script:
        words(e.words);
        break;
    case PlayEvent::Kind::KeyDown:
    case PlayEvent::Kind::KeyUp:
        // `code` is one byte, so the values of Key, and of GamepadAxis below, must stay under 256.
        p.code = static_cast<uint8_t>(e.input);
        break;
    // The slot is already in `id`, which is copied for every kind.
    case PlayEvent::Kind::Connect:
    case PlayEvent::Kind::Disconnect:
        break;
    case PlayEvent::Kind::Axis:
        p.code = static_cast<uint8_t>(e.axis);
        p.value = e.value;
        break;
    case PlayEvent::Kind::Wheel:
        p.value = e.value;
        break;
    }
    items_.push_back(p);
}

PlayEvent PlayEvents::operator[](size_t i) const {
    const Packed& p = items_[i];
    PlayEvent e;
    e.frame = p.frame;
    e.kind = p.kind;
    e.id = p.id;
    auto words = [&] {
        size_t at = static_cast<size_t>(p.text);
        auto get32 = [&] {
            uint32_t v = 0;
            // Copied rather than read through a pointer because offsets need not be aligned: the
            // key "F11" takes 4 + 4 + 3 = 11 bytes, so the next list starts at 11.
            std::memcpy(&v, texts_.data() + at, sizeof v);
            at += sizeof v;
            return v;
        };
        // The count must be read before the words, since each get32() moves `at` forward. The
        // order mirrors the one in push_back.
        std::vector<std::string> list(get32());
        for (std::string& w : list) {
            uint32_t n = get32();
            w.assign(texts_, at, n);
            at += n;
        }
        return list;
    };
    switch (p.kind) {
    case PlayEvent::Kind::Down:
    case PlayEvent::Kind::Move:
    case PlayEvent::Kind::Up:
        e.pos = p.pos;
        break;
    case PlayEvent::Kind::Key:
        e.key = words().at(0);
        break;
    case PlayEvent::Kind::Size:
        e.w = p.size.w;
        e.h = p.size.h;
        break;
    case PlayEvent::Kind::FrameTicks:
        e.ticks = p.ticks;
        break;
    case PlayEvent::Kind::Script:
        e.words = words();
        break;
    case PlayEvent::Kind::KeyDown:
    case PlayEvent::Kind::KeyUp:
        e.input = static_cast<engine::Key>(p.code);
        break;
    case PlayEvent::Kind::Connect:
    case PlayEvent::Kind::Disconnect:
        break;
    case PlayEvent::Kind::Axis:
        e.axis = static_cast<engine::GamepadAxis>(p.code);
        e.value = p.value;
        break;
    case PlayEvent::Kind::Wheel:
        e.value = p.value;
        break;
    }
    return e;
}

// Both go together, as the text offsets in items_ point into texts_.
void PlayEvents::clear() {
    items_.clear();
    texts_.clear();
}

// --- reading -------------------------------------------------------------------------------------

namespace {

constexpr int kMaxDepth = 8;               // a record nests four levels; more is not a record
constexpr size_t kMaxHeadValues = 4096;    // the fields of the start together
constexpr size_t kMaxPrefsValues = 1 << 18; // saved values and their list entries
// The array itself counts as a value, which leaves 31 elements: frame, kind and up to 29 script
// words. One more stops the whole reading instead of marking a single bad event.
constexpr size_t kMaxEventValues = 32;     // one event's array

// A JSON value built from SAX calls, refusing more than `budget` values.
class BoundedValue {
  public:
    // stack_ holds the path of open containers, innermost last, and the value is complete once
    // something has started and the path is empty again. A lone scalar is therefore done at once,
    // a container at its matching Close.
    explicit BoundedValue(size_t budget) : budget_(budget) {}
    json value;
    bool over() const { return over_; }
    bool done() const { return started_ && stack_.empty(); }

    bool Scalar(json v) { return Put(std::move(v), false); }
    bool Open(json v) { return Put(std::move(v), true); }
    void Key(std::string k) { key_ = std::move(k); }
    void Close() {
        if (!stack_.empty()) stack_.pop_back();
    }

  private:
    bool Put(json v, bool container) {
        if (++count_ > budget_) {
            over_ = true;
            return false;
        }
        json* slot;
        if (!started_) {
            started_ = true;
            value = std::move(v);
            slot = &value;
        } else if (stack_.back()->is_array()) {
            stack_.back()->push_back(std::move(v));
            // Growing an array may move its elements, but these pointers stay good: a container
            // gets new elements only while it is the innermost, when no child of it is on the
            // stack.
            slot = &stack_.back()->back();
        } else {
            // A repeated key overwrites the earlier value, though both count against the budget.
            slot = &(*stack_.back())[key_];
            *slot = std::move(v);
        }
        if (container) stack_.push_back(slot);
        return true;
    }
    size_t budget_, count_ = 0;
    bool started_ = false, over_ = false;
    std::vector<json*> stack_;
    std::string key_;
};

// Reads the record's top object field by field: the start's small fields and the saved values as
// bounded JSON values, each event as it comes (checked and packed, then let go).
class RecordSax : public nlohmann::json_sax<json> {
  public:
    explicit RecordSax(PlayRecord& r) : record_(r) {}

    // Top-level fields by name. "events" lands here only when it is a plain value; as a list it
    // goes straight to the record.
    json head = json::object();
    bool topIsObject = false, eventsIsList = false;
    std::string error;       // stops the reading (malformed, too deep, too large)
    std::string eventError;  // the first bad event; the rest of the start is checked first
    // Below the lowest valid frame, so a first event at frame 0 is in order.
    int64_t lastFrame = -1;

    // The callbacks funnel into Scalar, Open and Close; returning false from one ends the parse.
    bool null() override { return Scalar(nullptr); }
    bool boolean(bool v) override { return Scalar(v); }
    bool number_integer(number_integer_t v) override { return Scalar(v); }
    bool number_unsigned(number_unsigned_t v) override { return Scalar(v); }
    bool number_float(number_float_t v, const string_t&) override { return Scalar(v); }
    bool string(string_t& v) override { return Scalar(std::move(v)); }
    bool binary(binary_t&) override { return Fail("not valid JSON"); }

    bool start_object(std::size_t) override { return Open(json::object()); }
    bool start_array(std::size_t) override { return Open(json::array()); }
    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }
    bool key(string_t& k) override {
        // At depth 1 the key names a field of the record. Deeper keys belong to the value being
        // built.
        if (depth_ == 1) {
            field_ = std::move(k);
            return true;
        }
        if (value_) value_->Key(std::move(k));
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        // Keeps a more exact reason if Fail has already set one.
        if (error.empty()) error = "not valid JSON";
        return false;
    }

  private:
    bool Fail(std::string why) {
        if (error.empty()) error = std::move(why);
        return false;
    }

    // A value starts at depth 1 (a field of the record) or 2 (an event in the list).
    void StartValue() {
        // At other depths the call falls inside a value already begun, and value_ is left as it
        // is.
        if (depth_ == 1) {
            if (field_ == "events") return; // an array is read event by event (Open)
            // Each field gets a fresh BoundedValue, so the budget counts anew for each one.
            value_.emplace(field_ == "prefs" ? kMaxPrefsValues : kMaxHeadValues);
        } else if (depth_ == 2 && inEvents_) {
            value_.emplace(kMaxEventValues);
        }
    }

    bool Scalar(json v) {
        if (depth_ == 0) return Fail("it is not a record of play (no \"quiver-record\" version)");
        StartValue();
        if (depth_ == 1 && field_ == "events") head["events"] = std::move(v); // not a list
        if (!value_) return true; // within an event being skipped
        if (!value_->Scalar(std::move(v))) return Over();
        // For "seed": 11 the value is done right away and finished here, whereas a number inside
        // "prefs" leaves containers open and only adds to them.
        return value_->done() ? Finish() : true;
    }

    bool Open(json v) {
        if (++depth_ > kMaxDepth) return Fail("nested deeper than " + std::to_string(kMaxDepth) + " levels");
        if (depth_ == 1) {
            topIsObject = v.is_object();
            if (!topIsObject) return Fail("it is not a record of play (no \"quiver-record\" version)");
            return true;
        }
        // StartValue has to see the depth at which the container stands, not the one inside it.
        // The brace of "prefs" raises the depth from 1 to 2, but the field begins at 1.
        --depth_;
        StartValue();
        ++depth_;
        if (depth_ == 2 && field_ == "events" && v.is_array()) {
            // The list gets no BoundedValue of its own, so its length is not held to a budget and
            // its elements are handled one by one.
            inEvents_ = eventsIsList = true;
            return true;
        }
        // An "events" that is an object ends up here: its contents are passed over and
        // eventsIsList stays false, which RecordFromText reports.
        if (!value_) return true;
        return value_->Open(std::move(v)) ? true : Over();
    }

    bool Close() {
        --depth_;
        // The end of an event brings the depth down to 2; only the end of the list itself reaches
        // 1 while inEvents_ is set.
        if (depth_ == 1 && inEvents_) {
            inEvents_ = false;
            return true;
        }
        if (!value_) return true;
        value_->Close();
        return value_->done() ? Finish() : true;
    }

    bool Over() {
        if (inEvents_) return Fail("event " + std::to_string(events_ + 1) + " is too long");
        return Fail("\"" + field_ + "\" holds too many values");
    }

    // A whole value has been read: a field of the start, the saved values, or one event.
    bool Finish() {
        json v = std::move(value_->value);
        // An empty value_ marks the gap between two values, which the tests in Scalar, Open and
        // Close depend on.
        value_.reset();
        if (!inEvents_) {
            head[field_] = std::move(v);
            return true;
        }
        ++events_;
        // After a bad event the rest are still parsed and counted but not kept, so that fields
        // written after the list still reach `head`.
        if (!eventError.empty()) return true;
        PlayEvent e;
        std::string why = EventFromJson(v, e);
        // Equal frames are allowed, as several events can fall in one frame: 20 after 20 passes,
        // 19 after 20 does not.
        if (why.empty() && e.frame < lastFrame) why = "is out of order";
        if (why.empty()) why = CountFingers(e);
        if (!why.empty()) {
            eventError = "event " + std::to_string(events_) + " " + why;
            return true;
        }
        lastFrame = e.frame;
        record_.events.push_back(e);
        return true;
    }

    // A finger put down again while down starts afresh, as engine::Input takes it.
    std::string CountFingers(const PlayEvent& e) {
        if (e.kind != PlayEvent::Kind::Down && e.kind != PlayEvent::Kind::Up) return "";
        auto it = std::find(fingers_.begin(), fingers_.end(), e.id);
        if (e.kind == PlayEvent::Kind::Up) {
            if (it != fingers_.end()) fingers_.erase(it);
            return "";
        }
        // Returning before the limit test lets a finger that is already down be put down again
        // even when the maximum is reached. An Up for an unknown finger is likewise ignored.
        if (it != fingers_.end()) return "";
        if (fingers_.size() >= static_cast<size_t>(PlayRecord::kMaxFingersDown))
            return "puts more than " + std::to_string(PlayRecord::kMaxFingersDown) + " fingers down at once";
        fingers_.push_back(e.id);
        return "";
    }

    PlayRecord& record_;
    int depth_ = 0;
    std::string field_;
    std::optional<BoundedValue> value_;
    bool inEvents_ = false;
    size_t events_ = 0;
    std::vector<int> fingers_;
};

// The start's fields, as the record's reader gathered them.
bool CheckStart(const json& doc, PlayRecord& r, std::string& error) {
    if (!doc.contains("quiver-record")) {
        error = "it is not a record of play (no \"quiver-record\" version)";
        return false;
    }
    int64_t version = 0;
    if (!Int(doc["quiver-record"], 0, std::numeric_limits<int32_t>::max(), version) ||
        version != PlayRecord::kVersion) {
        error = "it is a record of version " + doc["quiver-record"].dump() + "; this build plays version " +
                std::to_string(PlayRecord::kVersion);
        return false;
    }
    auto field = [&](const char* name) -> const json& {
        static const json none;
        auto it = doc.find(name);
        return it == doc.end() ? none : *it;
    };
    auto fail = [&](std::string why) {
        error = std::move(why);
        return false;
    };
    if (const json& build = field("build"); !build.is_null()) {
        if (!build.is_string() || build.get_ref<const std::string&>().size() > 256)
            return fail("\"build\" is not a short text");
        r.build = build.get<std::string>();
    }
    const json& seed = field("seed");
    // Int is not used here because a seed may fill all 64 unsigned bits, beyond what int64_t
    // holds.
    if (!seed.is_number_unsigned() && !(seed.is_number_integer() && seed.get<int64_t>() >= 0))
        return fail("\"seed\" is not a whole number, 0 or more");
    r.seed = seed.get<uint64_t>();
    const json& today = field("today");
    auto date = today.is_string() ? engine::Date::Parse(today.get<std::string>()) : std::nullopt;
    if (!date) return fail("\"today\" is not a date YYYY-MM-DD");
    r.today = *date;
    const json& opts = field("options");
    if (!opts.is_object()) return fail("\"options\" is not an object");
    const json start = opts.value("start", json(nullptr));
    if (!start.is_null() && start != "campaign")
        return fail("\"options.start\" is neither null nor \"campaign\"");
    r.startCampaign = !start.is_null();
    // Options left out take the defaults given here, the same as those in PlayRecord; a missing
    // "start" means no campaign.
    const json demo = opts.value("demo", json(false)), headless = opts.value("headless", json(true));
    if (!demo.is_boolean() || !headless.is_boolean())
        return fail("\"options.demo\"/\"headless\" are not true or false");
    r.demo = demo.get<bool>();
    r.headless = headless.get<bool>();
    const json& screen = field("screen");
    int64_t w = 0, h = 0;
    if (!screen.is_array() || screen.size() != 2 || !Int(screen[0], 1, kMaxPixels, w) ||
        !Int(screen[1], 1, kMaxPixels, h))
        return fail("\"screen\" is not [width, height] of 1 to 16384 pixels");
    r.screenW = static_cast<int>(w);
    r.screenH = static_cast<int>(h);
    if (!Int(field("frameTicks"), 1, engine::kTicksPerSecond, r.frameTicks))
        return fail("\"frameTicks\" is not a frame length of 1 to 3000000 ticks");
    if (!Int(field("frames"), 0, PlayRecord::kMaxFrames, r.frames))
        return fail("\"frames\" is not a number of frames from 0 to " + std::to_string(PlayRecord::kMaxFrames) +
                    " (24 hours of play)");
    if (std::string e = CheckPrefs(field("prefs")); !e.empty()) return fail(e);
    r.prefs = field("prefs");
    return true;
}

// The bytes of a file, up to a limit: past it the stream ends and `over` tells.
class LimitedFileBuf : public std::streambuf {
  public:
    // One byte beyond the limit is allowed for, to tell a full file from one too long. With a
    // limit of 10, a file of 10 bytes leaves 1 and ends normally; an 11th byte brings left_ to 0
    // and sets `over`. The descriptor stays the caller's to close.
    LimitedFileBuf(int fd, uintmax_t limit) : fd_(fd), left_(limit + 1) {}
    bool over = false, failed = false;

  protected:
    int_type underflow() override {
        if (left_ == 0) {
            over = true;
            return traits_type::eof();
        }
        ssize_t n;
        do n = ::read(fd_, buf_, static_cast<size_t>(std::min<uintmax_t>(sizeof buf_, left_)));
        while (n < 0 && errno == EINTR);
        // A read error looks like the end of the text to the parser, so the caller has to ask
        // `failed` as well.
        if (n <= 0) {
            failed = n < 0;
            return traits_type::eof();
        }
        left_ -= static_cast<uintmax_t>(n);
        // Set here already, since the parser may stop before it asks for more.
        if (left_ == 0) over = true;
        setg(buf_, buf_, buf_ + n);
        // to_int_type keeps a byte of 0xFF from being taken for the end of the file.
        return traits_type::to_int_type(buf_[0]);
    }

  private:
    int fd_;
    uintmax_t left_;
    char buf_[1 << 16];
};

} // namespace

bool RecordFromText(std::istream& text, PlayRecord& r, std::string& error, uintmax_t sizeHint) {
    // Starts from defaults so nothing of an earlier record remains. After false, `r` may be partly
    // filled and should not be used.
    r = PlayRecord{};
    // Room for the shortest events the text could hold: reserved, not touched, until read.
    r.events.reserve(static_cast<size_t>(std::min<uintmax_t>(sizeHint, PlayRecord::kMaxBytes) / 12));
    RecordSax sax(r);
    // The last argument makes the parse strict: text after the closing brace is an error.
    bool parsed = json::sax_parse(text, &sax, json::input_format_t::json, true);
    if (!parsed || !sax.error.empty()) {
        error = sax.error.empty() ? "not valid JSON" : sax.error;
        r.events.clear();
        return false;
    }
    // Checked before the events so that a record of another version is refused for its version and
    // not for an event kind this build does not know.
    if (!CheckStart(sax.head, r, error)) return false;
    if (!sax.eventsIsList) {
        error = "\"events\" is not a list";
        return false;
    }
    if (!sax.eventError.empty()) {
        error = sax.eventError;
        return false;
    }
    // Events are in order, so the first past the end is found from the back.
    if (!r.events.empty() && r.events.frame(r.events.size() - 1) > r.frames) {
        // Ends as the count of events that fit, so i + 1 is the first that does not, counted from
        // 1. With 8 frames and events at 1, 2, 9 and 10, i stops at 2 and event 3 is named.
        size_t i = r.events.size();
        while (i > 0 && r.events.frame(i - 1) > r.frames) --i;
        error = "event " + std::to_string(i + 1) + " comes after the last frame";
        return false;
    }
    return true;
}

bool RecordFromJson(const json& doc, PlayRecord& r, std::string& error) {
    // Goes through text so that a document in memory meets the same limits and checks as a file.
    std::istringstream text(doc.dump());
    return RecordFromText(text, r, error);
}

bool LoadRecord(const std::filesystem::path& file, PlayRecord& record, std::string& error) {
    const std::string name = "record " + file.string() + ": ";
    std::error_code ec;
    // symlink_status looks at the link itself, so a link to a missing target counts as existing
    // and is left to the open call below to judge.
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec))) {
        error = name + "no such file";
        return false;
    }
    // A FIFO or a device would block or never end; a directory has nothing to read.
    uintmax_t size = 0;
    std::string why;
    int fd = engine::OpenRegularForReading(file, size, &why);
    if (fd < 0) {
        // Depends on the wording OpenRegularForReading puts in `why`; if that text changes, this
        // match has to follow.
        error = name + (why.find("not a regular file") != std::string::npos ? "not a regular file" : why);
        return false;
    }
    // Closes the descriptor itself, so it may be called only while `fd` is open, and the code must
    // return right after.
    auto tooLarge = [&] {
        ::close(fd);
        error = name + "larger than " + std::to_string(PlayRecord::kMaxBytes >> 20) + " MiB";
        return false;
    };
    if (size > PlayRecord::kMaxBytes) return tooLarge();
    LimitedFileBuf buf(fd, PlayRecord::kMaxBytes);
    std::istream in(&buf);
    bool ok = RecordFromText(in, record, why, size);
    // Asked before `ok`, because text cut off at the limit also fails to parse and would be
    // reported as bad JSON. `failed` comes before `ok` for the same reason.
    if (buf.over) return tooLarge(); // it grew while being read
    ::close(fd);
    if (buf.failed) {
        error = name + "cannot be read";
        return false;
    }
    if (!ok) {
        error = name + why;
        return false;
    }
    return true;
}

} // namespace app
