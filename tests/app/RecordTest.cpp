// The record of play on disk: what is written reads back exactly, and what is not a record this
// build can play is refused with the reason.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "app/InputEvents.h"
#include "app/Record.h"
#include "app/RecordSession.h"
#include "app/ScriptVerbs.h"
#include "app/UiVerbs.h"
#include "engine/automation/Automation.h"
#include "game/Game.h"

namespace fs = std::filesystem;

namespace {

using app::PlayEvent;
using app::PlayRecord;
using Kind = PlayEvent::Kind;

// The refusal tests address these events by position, so their order and number matter: index 5 is
// the frame length, 8 to 11 the controller, 12 the script line and 13 the wheel. An event inserted
// in the middle shifts those pointers, and one added anywhere changes the newline count the round
// trip expects.
PlayRecord Sample() {
    PlayRecord r;
    // The seed has to stay a 64-bit integer all the way: a double holds whole numbers exactly only
    // up to 2^53 and would round this one up to 2^64.
    r.seed = 18446744073709551615ull; // the largest seed survives JSON
    r.today = engine::Date{2026, 12, 22};
    r.startCampaign = true;
    r.demo = false;
    r.headless = false;
    r.screenW = 1920;
    r.screenH = 1080;
    r.frameTicks = 48000;
    // The last two events sit on frame 500 as well: an event may fall on the closing frame itself,
    // while 501 is refused as coming after the end.
    r.frames = 500;
    r.prefs = nlohmann::json::parse(
        R"({"Gold": ["int", -5], "Volume": ["float", 0.1], "Name": ["string", "a \"b\""], "Bows": ["intlist", [0, 32]]})");
    // Sets only what a touch carries. The other fields keep their defaults, which the round trip
    // compares too, so the reader must leave them alone.
    auto touch = [](int64_t f, Kind k, int id, float x, float y) {
        PlayEvent e;
        e.frame = f;
        e.kind = k;
        e.id = id;
        e.pos = {x, y};
        return e;
    };
    // Neither 1/3 nor 0.1 is exact in binary. A float can need nine significant digits to come
    // back as the same bits, so a writer that rounds to six would fail here.
    r.events.push_back(touch(0, Kind::Down, 0, 1.0f / 3.0f, 0.1f));
    r.events.push_back(touch(3, Kind::Move, 2, 639.99f, -0.0001f));
    // Shares frame 3 with the move before it: frames may repeat but not go back. Finger 2 also
    // moves and lifts here without ever having gone down, and the record must still be accepted.
    r.events.push_back(touch(3, Kind::Up, 2, 1e5f, 7));
    PlayEvent key;
    key.frame = 9;
    key.kind = Kind::Key;
    key.key = "F11";
    r.events.push_back(key);
    PlayEvent size;
    size.frame = 9;
    size.kind = Kind::Size;
    size.w = 800;
    size.h = 600;
    r.events.push_back(size);
    PlayEvent dt;
    dt.frame = 10;
    dt.kind = Kind::FrameTicks;
    dt.ticks = 51234;
    r.events.push_back(dt);
    PlayEvent key2;
    key2.frame = 11;
    // Key events of this kind carry an engine key in `input`, unlike Kind::Key above, which
    // carries a name in `key`. That is why F11 is fine there but refused in a "keydown" event.
    key2.kind = Kind::KeyDown;
    key2.input = engine::Key::RightShift;
    r.events.push_back(key2);
    key2.kind = Kind::KeyUp;
    key2.input = engine::Key::Num7;
    r.events.push_back(key2);
    PlayEvent pad;
    pad.frame = 12;
    pad.kind = Kind::Connect;
    pad.id = 3;
    r.events.push_back(pad);
    pad.kind = Kind::Axis;
    pad.axis = engine::GamepadAxis::LeftY;
    pad.value = -1.0f / 3.0f;
    r.events.push_back(pad);
    pad.axis = engine::GamepadAxis::RightTrigger;
    // Tiny but not zero: a writer with a fixed number of decimals would store it as 0.
    pad.value = 1e-7f;
    r.events.push_back(pad);
    pad.kind = Kind::Disconnect;
    // `pad` is reused from the axis events, so their fields are put back to defaults. A disconnect
    // is stored with its slot alone, and a leftover axis or value would not read back, failing the
    // comparison.
    pad.axis = {};
    pad.value = 0;
    r.events.push_back(pad);
    PlayEvent line;
    line.frame = 500;
    line.kind = Kind::Script;
    // The second word holds a space, a slash and quotes. Words are stored as separate strings, so
    // the space must not split it in two and the quotes must be escaped.
    line.words = {"tap", "UIManager/a b/\"c\""};
    r.events.push_back(line);
    PlayEvent wheel;
    wheel.frame = 500;
    wheel.kind = Kind::Wheel;
    wheel.value = -2.5f;
    r.events.push_back(wheel);
    return r;
}

TEST(Record, WhatIsWrittenReadsBackExactly) {
    PlayRecord a = Sample();
    a.build = "0.1.0+0123456789ab";
    // Goes through real text instead of handing the JSON tree straight to the reader, so number
    // formatting and string escaping are tested along with the fields.
    std::string text = app::RecordToText(a);
    PlayRecord b;
    std::string error;
    ASSERT_TRUE(app::RecordFromJson(nlohmann::json::parse(text), b, error)) << error;
    EXPECT_EQ(b.build, a.build);
    EXPECT_EQ(b.seed, a.seed);
    EXPECT_EQ(b.today, a.today);
    EXPECT_EQ(b.startCampaign, a.startCampaign);
    EXPECT_EQ(b.demo, a.demo);
    EXPECT_EQ(b.headless, a.headless);
    EXPECT_EQ(b.screenW, a.screenW);
    EXPECT_EQ(b.screenH, a.screenH);
    EXPECT_EQ(b.frameTicks, a.frameTicks);
    EXPECT_EQ(b.frames, a.frames);
    EXPECT_EQ(b.prefs, a.prefs);
    // Stops the test on a mismatch, because the loop below indexes both lists with the same
    // counter.
    ASSERT_EQ(b.events.size(), a.events.size());
    for (size_t i = 0; i < a.events.size(); ++i) {
        SCOPED_TRACE(i);
        const PlayEvent &x = a.events[i], &y = b.events[i];
        EXPECT_EQ(y.frame, x.frame);
        EXPECT_EQ(y.kind, x.kind);
        EXPECT_EQ(y.id, x.id);
        // Bit for bit: a touch a hair off is another shot.
        EXPECT_EQ(y.pos.x, x.pos.x);
        EXPECT_EQ(y.pos.y, x.pos.y);
        EXPECT_EQ(y.w, x.w);
        EXPECT_EQ(y.h, x.h);
        EXPECT_EQ(y.ticks, x.ticks);
        EXPECT_EQ(y.key, x.key);
        EXPECT_EQ(y.words, x.words);
        EXPECT_EQ(y.input, x.input);
        EXPECT_EQ(y.axis, x.axis);
        EXPECT_EQ(y.value, x.value);
    }
    // One event per line, so records read and diff well.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 10 + 14);
}

// Every case changes one place in a record that is otherwise good, so the refusal can only come
// from that change. Pointers count events from zero and messages count from one: the stick at
// /events/9 is reported as "event 10".
TEST(Record, WhatIsNotARecordThisBuildPlaysIsRefusedWithTheReason) {
    nlohmann::json good = nlohmann::json::parse(app::RecordToText(Sample()));
    struct Case {
        const char* name;
        const char* pointer; // the field to replace ("" replaces the whole document)
        const char* value;   // JSON; "remove" drops the field
        // Looked for anywhere in the error, so a short entry such as "\"seed\"" pins the field
        // that is named but leaves the rest of the wording free.
        const char* reason;
    } const cases[] = {
        {"not an object", "", "[1, 2]", "not a record of play"},
        {"no version", "/quiver-record", "remove", "not a record of play"},
        {"a later version", "/quiver-record", "2", "version 2; this build plays version 1"},
        {"a version in words", "/quiver-record", "\"1\"", "this build plays version 1"},
        {"negative seed", "/seed", "-1", "\"seed\""},
        {"no date", "/today", "remove", "\"today\""},
        {"no such day", "/today", "\"2026-02-30\"", "\"today\""},
        {"unknown start", "/options/start", "\"pvp\"", "options.start"},
        {"screen of nothing", "/screen", "[0, 720]", "\"screen\""},
        {"frames in words", "/frames", "\"many\"", "\"frames\""},
        {"frame length zero", "/frameTicks", "0", "\"frameTicks\""},
        {"saved value untyped", "/prefs/Gold", "5", "saved value \"Gold\" is not [type, value]"},
        {"saved value of the wrong type", "/prefs/Gold", "[\"int\", 1.5]", "does not hold a int"},
        {"saved value of no known type", "/prefs/Gold", "[\"blob\", 1]", "unknown type \"blob\""},
        {"events not a list", "/events", "{}", "\"events\" is not a list"},
        {"event of no kind", "/events/0", "[0, \"wave\", 1]", "event 1 has an unknown kind \"wave\""},
        {"touch without a place", "/events/0", "[0, \"down\", 0, 5]",
         "event 1 needs a finger and a position"},
        {"touch far away", "/events/0", "[0, \"down\", 0, 1e30, 5]", "event 1 needs a finger"},
        {"negative finger", "/events/0", "[0, \"down\", -1, 5, 5]", "event 1 needs a finger"},
        {"events out of order", "/events/2/0", "1", "event 3 is out of order"},
        {"event after the end", "/events/13/0", "501", "event 14 comes after the last frame"},
        {"empty script event", "/events/12", "[500, \"script\"]", "event 13 needs a script line"},
        {"script word not text", "/events/12", "[500, \"script\", \"tap\", 5]", "event 13 has a script word"},
        {"frame length too long", "/events/5", "[10, \"dt\", 3000001]", "event 6 needs a frame length"},
        {"key the game does not know", "/events/6", "[11, \"keydown\", \"F11\"]",
         "event 7 needs a key the game knows"},
        {"key without a name", "/events/7", "[11, \"keyup\"]", "event 8 needs a key the game knows"},
        {"key by number", "/events/7", "[11, \"keyup\", 7]", "event 8 needs a key the game knows"},
        {"controller slot too high", "/events/8", "[12, \"connect\", 4]",
         "event 9 needs a controller slot 0 to 3"},
        {"controller slot in words", "/events/11", "[12, \"disconnect\", \"0\"]",
         "event 12 needs a controller slot"},
        {"axis of no known name", "/events/9", "[12, \"axis\", 3, \"dpad\", 0]",
         "event 10 needs a slot 0 to 3, an axis"},
        {"axis without a value", "/events/9", "[12, \"axis\", 3, \"lefty\"]", "event 10 needs a slot"},
        {"axis on no slot", "/events/9", "[12, \"axis\", -1, \"lefty\", 0]", "event 10 needs a slot"},
        {"stick past its end", "/events/9", "[12, \"axis\", 3, \"lefty\", -1.01]",
         "event 10 has an axis value outside -1 to 1 (a stick)"},
        {"trigger below rest", "/events/10", "[12, \"axis\", 3, \"righttrigger\", -0.5]",
         "event 11 has an axis value outside 0 to 1 (a trigger)"},
        {"axis value in words", "/events/10", "[12, \"axis\", 3, \"righttrigger\", \"1\"]",
         "event 11 has an axis value outside"},
        {"wheel that did not turn", "/events/13", "[500, \"wheel\", 0]", "event 14 needs the wheel's notches"},
        {"wheel past any hand", "/events/13", "[500, \"wheel\", -1001]", "event 14 needs the wheel's notches"},
        {"wheel in words", "/events/13", "[500, \"wheel\", \"1\"]", "event 14 needs the wheel's notches"},
        {"frames past a day of play", "/frames", "2147483647",
         "\"frames\" is not a number of frames from 0 to 5184000 (24 hours of play)"},
        {"frames past a day by one", "/frames", "5184001", "\"frames\" is not a number of frames"},
        {"nested deep in an unknown field", "/junk", "[[[[[[[[[[1]]]]]]]]]]", "nested deeper than 8 levels"},
        {"nested deep in an event", "/events/3", "[[[[[[[[[[1]]]]]]]]]]", "nested deeper than 8 levels"},
        {"an event of many words", "/events/12",
         "[500, \"script\", \"a\",\"a\",\"a\",\"a\",\"a\",\"a\",\"a\",\"a\",\"a\",\"a\",\"a\",\"a\",\"a\",\"a\","
         "\"a\",\"a\",\"a\",\"a\",\"a\",\"a\",\"a\",\"a\",\"a\",\"a\",\"a\",\"a\",\"a\",\"a\",\"a\",\"a\",\"a\"]",
         "event 13 is too long"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case, or the damage of one would still be there in the next and
        // could be what gets refused.
        nlohmann::json doc = good;
        nlohmann::json::json_pointer at(c.pointer);
        // The bare word is not valid JSON, so it cannot be mistaken for a replacement value. A
        // field is erased through its parent: for /today the parent is the whole document and
        // back() is "today".
        if (std::string(c.value) == "remove")
            doc[at.parent_pointer()].erase(at.back());
        else
            doc[at] = nlohmann::json::parse(c.value);
        PlayRecord r;
        std::string error;
        EXPECT_FALSE(app::RecordFromJson(doc, r, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

// What a hostile record could make the replay hold or do is bounded: fingers down at once, saved
// values in number. Built from a good record, changing only what each case names.
TEST(Record, RecordsPastTheBoundsOfRealPlayAreRefused) {
    // Puts fingers 1 to n down on frame 0. With `liftOne`, finger 11 goes up right after it went
    // down: for n = 65 that leaves 10 held, and the 54 still to come bring it to exactly 64. This
    // shows that the limit counts fingers held at once, not touches in the record.
    auto fingers = [](int n, bool liftOne) {
        nlohmann::json events = nlohmann::json::array();
        for (int i = 0; i < n; ++i) {
            events.push_back({0, "down", i + 1, 10, 10});
            if (liftOne && i == 10) events.push_back({0, "up", i + 1, 10, 10});
        }
        return events;
    };
    // Puts all the numbers under one key, so the limit has to count the entries inside a list:
    // counting keys would see a single value here.
    auto manyValues = [](size_t n) {
        nlohmann::json prefs = nlohmann::json::object();
        // The braces make the array ["intlist", [1, 1, ...]], the [type, value] pair a saved value
        // must be. They would make an object only if each element were itself a pair starting with
        // a string.
        prefs["BowLevel"] = {"intlist", std::vector<int>(n, 1)};
        return prefs;
    };
    struct Case {
        const char* name;
        const char* field;
        nlohmann::json value;
        const char* reason; // "" when it is fine
    } const cases[] = {
        {"64 fingers down", "events", fingers(64, false), ""},
        {"65 fingers, one lifted between", "events", fingers(65, true), ""},
        {"65 fingers down", "events", fingers(65, false), "event 65 puts more than 64 fingers down at once"},
        {"a list of 200000 saved numbers", "prefs", manyValues(200000), ""},
        {"a list of 300000 saved numbers", "prefs", manyValues(300000), "\"prefs\" holds too many values"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts again from the good record and replaces one whole field. The sample's 500 frames
        // stay, so the finger events on frame 0 are within range and in order.
        nlohmann::json doc = nlohmann::json::parse(app::RecordToText(Sample()));
        doc[c.field] = c.value;
        PlayRecord r;
        std::string error;
        // An empty reason means the record must be accepted, so the comparison gives the expected
        // result: true for 64 fingers, false for 65.
        EXPECT_EQ(app::RecordFromJson(doc, r, error), *c.reason == 0) << error;
        if (*c.reason) {
            EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        }
    }
}

TEST(Record, FilesThatCannotBeRecordsAreRefusedUnread) {
    // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/quiver-record-XXXXXX";
    fs::path dir = mkdtemp(tmpl);
    std::ofstream(dir / "good.json") << app::RecordToText(Sample());
    // Lines of a script under a .json name: a regular file of modest size, so it gets as far as
    // the parser and is refused there.
    std::ofstream(dir / "text.json") << "frames 30\nautoplay on\n";
    std::ofstream(dir / "big.json").close();
    // Stretches the empty file to one byte over the limit without the test having to write that
    // much data.
    fs::resize_file(dir / "big.json", PlayRecord::kMaxBytes + 1);
    fs::create_directory(dir / "folder");
    // No process ever opens the writing end, so the loader has to look at the file's type first:
    // simply opening the pipe for reading would hang the test instead of failing it.
    ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0);
    struct Case {
        const char* file;
        const char* reason; // "" for a good one
    } const cases[] = {
        {"good.json", ""},
        {"missing.json", "no such file"},
        {"folder", "not a regular file"},
        {"pipe", "not a regular file"}, // would block a reader forever
        {"big.json", "larger than 64 MiB"},
        {"text.json", "not valid JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        PlayRecord r;
        std::string error;
        bool ok = app::LoadRecord(dir / c.file, r, error);
        EXPECT_EQ(ok, *c.reason == 0) << error;
        if (*c.reason) {
            // The message must also say which file was refused, in the form "record <path>:
            // <reason>".
            EXPECT_NE(error.find("record " + (dir / c.file).string() + ": "), std::string::npos) << error;
            EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        }
    }
    fs::remove_all(dir);
}

TEST(Record, EveryScriptVerbEitherChangesPlayOrOnlyWatches) {
    // A verb in no list would be left out of records and replays go astray without it; one in two
    // would be fed twice.
    engine::Script script;
    // The names come from the verbs as they are registered, not from a list kept here, so a verb
    // added later through one of these four calls is checked without touching the test.
    app::AddStandardVerbs(script);
    app::AddUiVerbs(script);
    app::AddInputVerbs(script);
    game::AddScriptVerbs(script);
    // Called without an object, so the sections are shared by the whole process; this leaves no
    // "ui" section behind for tests that run later.
    engine::Automation::RemoveSection("ui");
    std::vector<std::string> names = script.VerbNames();
    names.push_back("screenshot"); // the front end's own
    for (const std::string& verb : names) {
        SCOPED_TRACE(verb);
        // The three answers add up as integers: 0 is a verb in no list, 2 or 3 one that several
        // lists claim.
        EXPECT_EQ(app::ChangesPlay(verb) + app::OnlyWatches(verb) + app::FeedsInput(verb), 1);
    }
    // Both write files but leave play as it was, so a replay has no need of them.
    for (const char* writes : {"dump", "screenshot"}) EXPECT_FALSE(app::ChangesPlay(writes));
    // Kept by what they feed the game's keys and controllers, never as lines.
    for (const char* input : {"key", "gamepad"}) {
        EXPECT_TRUE(app::FeedsInput(input)) << input;
        EXPECT_FALSE(app::ChangesPlay(input)) << input;
    }
}

// A session around a frame loop with no game in it: between frames the session, then the script's
// lines, then the window's events, then the frame starts (as app::Run does).
class SessionInput : public ::testing::Test {
  protected:
    void SetUp() override {
        // Input is static state shared by every test in the process. It is cleared here and again
        // in TearDown, so a key held or a controller connected by another test cannot show up in
        // this one.
        engine::Input::Reset();
        char tmpl[] = "/tmp/quiver-session-XXXXXX";
        dir = mkdtemp(tmpl);
    }
    void TearDown() override {
        engine::Input::Reset();
        fs::remove_all(dir);
    }
    // Only the scancode is filled in and the key symbol stays zero, so a session has to tell keys
    // apart by their place on the keyboard for these tests to pass.
    static SDL_Event KeyPress(Uint32 type, SDL_Scancode code, bool repeat = false) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.scancode = code;
        e.key.repeat = repeat ? 1 : 0;
        return e;
    }
    static SDL_Event Wheel(int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.y = y;
        e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
        return e;
    }
    nlohmann::json Events(const fs::path& file) {
        std::ifstream in(file);
        return nlohmann::json::parse(in)["events"];
    }
    fs::path dir;
};

TEST_F(SessionInput, KeysWheelAndControllersAreNotedOnceAsTheyReachTheGameWhateverFedThem) {
    using engine::GamepadAxis;
    using engine::Input;
    app::Options o;
    // Setting `record` makes the session note what is played; the replay test sets `replay`
    // instead.
    o.record = dir / "r.json";
    app::PlaySession session;
    std::string error;
    ASSERT_TRUE(session.Begin(o, error)) << error;
    engine::Script script;
    app::AddInputVerbs(script);
    ASSERT_TRUE(session.AttachScript(script, error)) << error;
    // One line is taken per frame: LeftShift goes down on frame 0, W on frame 1, and LeftShift
    // comes up on frame 2, which are the frames expected below.
    ASSERT_TRUE(script.LoadText("key down LeftShift\nkey down W\nkey up LeftShift\n")) << script.error();
    // The order inside the loop shows in the result. On frame 1 the script's W is listed before
    // the window's RightShift because Advance runs before the window's events.
    for (int64_t f = 0; f < 4; ++f) {
        ASSERT_TRUE(session.Between(f));
        script.Advance();
        if (f == 1) {
            EXPECT_TRUE(session.InputEvent(KeyPress(SDL_KEYDOWN, SDL_SCANCODE_RSHIFT)));
            session.InputEvent(KeyPress(SDL_KEYDOWN, SDL_SCANCODE_RSHIFT, true)); // a repeat is no press
            session.InputEvent(KeyPress(SDL_KEYDOWN, SDL_SCANCODE_F11));          // nor a key the game lacks
            // These calls go straight to Input and not through the session. They are still noted,
            // because the session listens to Input itself.
            Input::GamepadConnected(2, true);
            Input::GamepadAxisEvent(2, GamepadAxis::LeftX, 0.25f);
            Input::GamepadAxisEvent(2, GamepadAxis::LeftY, 0.5f);
            Input::GamepadAxisEvent(2, GamepadAxis::LeftX, 0.75f); // the frame's last value is kept
            // Past the trigger's range on purpose. It is noted as 1.0, the value the game gets,
            // and a record holding 2.0 would be refused on loading.
            Input::GamepadAxisEvent(2, GamepadAxis::RightTrigger, 2.0f);
            EXPECT_TRUE(session.InputEvent(Wheel(-3)));
        }
        if (f == 2) {
            // Coming back rests the stick: the value before it is not the one after it.
            Input::GamepadAxisEvent(2, GamepadAxis::LeftX, -0.5f);
            // A waiting stick value must be written out before the disconnect. If it only waited
            // for the end of the frame, 0.125 would replace -0.5 and the order around the
            // reconnection would be lost.
            Input::GamepadConnected(2, false);
            Input::GamepadConnected(2, true);
            Input::GamepadAxisEvent(2, GamepadAxis::LeftX, 0.125f);
        }
        Input::BeginFrame();
    }
    ASSERT_TRUE(session.Finish(4, error)) << error;
    // Compares the whole list, so an event that is missing, doubled or out of place fails, not
    // just a wrong value.
    EXPECT_EQ(Events(dir / "r.json"), nlohmann::json::parse(R"([
        [0, "keydown", "LeftShift"],
        [1, "keydown", "W"], [1, "keydown", "RightShift"], [1, "connect", 2],
        [1, "axis", 2, "leftx", 0.75], [1, "axis", 2, "lefty", 0.5], [1, "axis", 2, "righttrigger", 1.0],
        [1, "wheel", -3.0], [2, "keyup", "LeftShift"], [2, "axis", 2, "leftx", -0.5], [2, "disconnect", 2], [2, "connect", 2],
        [2, "axis", 2, "leftx", 0.125]])"));
    // What comes after the record is written (controllers closed at exit) is not noted anywhere.
    EXPECT_EQ(Input::listener(), nullptr);
}

TEST_F(SessionInput, AReplayFeedsItsKeysWheelAndControllersSetsTheWindowsAsideAndLetsGoAtTheEnd) {
    using engine::GamepadAxis;
    using engine::Input;
    using engine::Key;
    // Written by hand to show what the reader accepts beyond the writer's own output: empty
    // options, no build, and a key name in small letters ("w" is Key::W).
    std::ofstream(dir / "r.json") << R"({"quiver-record": 1, "seed": 1, "today": "2026-12-22",
        "options": {}, "screen": [1280, 720], "frameTicks": 50000, "frames": 3, "prefs": {},
        "events": [[0, "keydown", "LeftShift"], [1, "connect", 2], [1, "axis", 2, "righttrigger", 0.75],
                   [1, "keyup", "LeftShift"], [2, "keydown", "w"], [2, "axis", 2, "lefty", -0.5], [2, "wheel", 2]]})";
    app::Options o;
    o.replay = dir / "r.json";
    app::PlaySession session;
    std::string error;
    ASSERT_TRUE(session.Begin(o, error)) << error;
    engine::Script script;
    app::AddInputVerbs(script);
    ASSERT_TRUE(session.AttachScript(script, error)) << error;
    // One turn of the loop. Between feeds the record's events for frame f, then a live key and a
    // live wheel notch are offered, and BeginFrame makes the frame's input visible to the queries
    // that follow.
    auto frame = [&](int64_t f) {
        EXPECT_TRUE(session.Between(f));
        // The window's own keys are the viewer's while the record plays.
        EXPECT_TRUE(session.InputEvent(KeyPress(SDL_KEYDOWN, SDL_SCANCODE_RSHIFT)));
        EXPECT_TRUE(session.InputEvent(Wheel(-1)));
        Input::BeginFrame();
    };
    frame(0);
    EXPECT_TRUE(Input::GetKeyDown(Key::LeftShift));
    // The live notch of -1 was offered in this frame and accepted by the session, yet the game
    // sees no turn.
    EXPECT_EQ(Input::wheel(), 0.0f);
    EXPECT_FALSE(Input::IsGamepadConnected(2));
    frame(1);
    EXPECT_TRUE(Input::GetKeyUp(Key::LeftShift));
    EXPECT_TRUE(Input::IsGamepadConnected(2));
    EXPECT_EQ(Input::GetGamepadAxis(2, GamepadAxis::RightTrigger), 0.75f);
    frame(2);
    EXPECT_TRUE(Input::GetKey(Key::W));
    EXPECT_EQ(Input::GetGamepadAxis(2, GamepadAxis::LeftY), -0.5f);
    // Exactly the record's 2; had the live notch been mixed in, it would be 2 - 1 = 1.
    EXPECT_EQ(Input::wheel(), 2.0f);
    EXPECT_FALSE(Input::GetKey(Key::RightShift));
    // Frame 2 is the last of the three, but the replay ends only when the session is asked for
    // frame 3.
    EXPECT_FALSE(session.TakeReplayEnd());
    // Played out: what it left held is let go and its controller leaves, and live play takes over.
    ASSERT_TRUE(session.Between(3));
    EXPECT_TRUE(session.TakeReplayEnd());
    EXPECT_TRUE(session.InputEvent(KeyPress(SDL_KEYDOWN, SDL_SCANCODE_RSHIFT)));
    // The releases made at the end of the replay and the live press arrive in the same frame. The
    // game therefore sees W come up as an ordinary key release, not as a key that silently stops
    // being held.
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetKeyUp(Key::W));
    EXPECT_FALSE(Input::IsGamepadConnected(2));
    EXPECT_TRUE(Input::GetKeyDown(Key::RightShift));
}

} // namespace
