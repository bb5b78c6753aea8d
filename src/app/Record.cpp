#include "app/Record.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <system_error>

namespace app {
namespace {

using nlohmann::json;

constexpr const char* kKinds[] = {"down",   "move",    "up",    "key",     "size",       "dt",
                                  "script", "keydown", "keyup", "connect", "disconnect", "axis"};
constexpr int kKindCount = static_cast<int>(std::size(kKinds));
static_assert(kKindCount == static_cast<int>(PlayEvent::Kind::Axis) + 1);
// As the `gamepad` script line names them.
constexpr const char* kAxes[] = {"leftx", "lefty", "rightx", "righty", "lefttrigger", "righttrigger"};
static_assert(std::size(kAxes) == static_cast<size_t>(engine::GamepadAxis::Count));
constexpr int kMaxPixels = 1 << 14;
constexpr int kMaxFinger = 1'000'000;
constexpr size_t kMaxWord = 4096;

const char* KindName(PlayEvent::Kind k) { return kKinds[static_cast<int>(k)]; }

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

bool Pixel(const json& v, float& out) {
    if (!v.is_number()) return false;
    double d = v.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > 1e6) return false;
    out = static_cast<float>(d);
    return true;
}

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
    }
    return a;
}

// One event from its array; "" or what is wrong with it.
std::string EventFromJson(const json& a, PlayEvent& e) {
    if (!a.is_array() || a.size() < 2) return "is not [frame, kind, ...]";
    if (!Int(a[0], 0, std::numeric_limits<int64_t>::max(), e.frame)) return "has no frame number";
    if (!a[1].is_string()) return "has no kind";
    const std::string& kind = a[1].get_ref<const std::string&>();
    int k = 0;
    while (k < kKindCount && kind != kKinds[k]) ++k;
    if (k == kKindCount) return "has an unknown kind \"" + kind + "\"";
    e.kind = static_cast<PlayEvent::Kind>(k);
    auto args = [&](size_t n) { return a.size() == 2 + n; };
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
            e.words.push_back(a[i].get<std::string>());
        }
        return "";
    case PlayEvent::Kind::KeyDown:
    case PlayEvent::Kind::KeyUp:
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
        if (!a[4].is_number() || !(a[4].get<double>() >= lo && a[4].get<double>() <= 1))
            return std::string("has an axis value outside ") +
                   (lo == 0 ? "0 to 1 (a trigger)" : "-1 to 1 (a stick)");
        e.value = a[4].get<float>();
        return "";
    }
    }
    return "";
}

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
            ok = value.is_number() && std::isfinite(value.get<double>());
        } else if (type == "string") {
            ok = value.is_string();
        } else if (type == "intlist") {
            ok = value.is_array();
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
    for (size_t i = 0; i < r.events.size(); ++i) out += (i ? ",\n" : "\n") + EventToJson(r.events[i]).dump();
    out += "]}\n";
    return out;
}

bool RecordFromJson(const json& doc, PlayRecord& r, std::string& error) {
    r = PlayRecord{};
    if (!doc.is_object() || !doc.contains("quiver-record")) {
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
    if (!Int(field("frames"), 0, std::numeric_limits<int32_t>::max(), r.frames))
        return fail("\"frames\" is not a number of frames");
    if (std::string e = CheckPrefs(field("prefs")); !e.empty()) return fail(e);
    r.prefs = field("prefs");
    const json& events = field("events");
    if (!events.is_array()) return fail("\"events\" is not a list");
    r.events.reserve(events.size());
    for (size_t i = 0; i < events.size(); ++i) {
        PlayEvent e;
        std::string why = EventFromJson(events[i], e);
        if (why.empty() && e.frame > r.frames) why = "comes after the last frame";
        if (why.empty() && !r.events.empty() && e.frame < r.events.back().frame) why = "is out of order";
        if (!why.empty()) return fail("event " + std::to_string(i + 1) + " " + why);
        r.events.push_back(std::move(e));
    }
    return true;
}

bool LoadRecord(const std::filesystem::path& file, PlayRecord& record, std::string& error) {
    const std::string name = "record " + file.string() + ": ";
    std::error_code ec;
    auto status = std::filesystem::status(file, ec);
    if (ec || !std::filesystem::exists(status)) {
        error = name + "no such file";
        return false;
    }
    // A FIFO or a device would block or never end; a directory has nothing to read.
    if (!std::filesystem::is_regular_file(status)) {
        error = name + "not a regular file";
        return false;
    }
    auto tooLarge = [&] {
        error = name + "larger than " + std::to_string(PlayRecord::kMaxBytes >> 20) + " MiB";
        return false;
    };
    if (std::filesystem::file_size(file, ec) > PlayRecord::kMaxBytes && !ec) return tooLarge();
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = name + "cannot be read";
        return false;
    }
    std::string text;
    char buf[1 << 16];
    while (in.read(buf, sizeof buf) || in.gcount() > 0) {
        text.append(buf, static_cast<size_t>(in.gcount()));
        if (text.size() > PlayRecord::kMaxBytes) return tooLarge(); // it grew while being read
    }
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        error = name + "not valid JSON";
        return false;
    }
    std::string why;
    if (!RecordFromJson(doc, record, why)) {
        error = name + why;
        return false;
    }
    return true;
}

} // namespace app
