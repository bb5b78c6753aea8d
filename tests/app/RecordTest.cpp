// The record of play on disk: what is written reads back exactly, and what is not a record this
// build can play is refused with the reason.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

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

PlayRecord Sample() {
    PlayRecord r;
    r.seed = 18446744073709551615ull; // the largest seed survives JSON
    r.today = engine::Date{2026, 12, 22};
    r.startCampaign = true;
    r.demo = false;
    r.headless = false;
    r.screenW = 1920;
    r.screenH = 1080;
    r.frameTicks = 48000;
    r.frames = 500;
    r.prefs = nlohmann::json::parse(
        R"({"Gold": ["int", -5], "Volume": ["float", 0.1], "Name": ["string", "a \"b\""], "Bows": ["intlist", [0, 32]]})");
    auto touch = [](int64_t f, Kind k, int id, float x, float y) {
        PlayEvent e;
        e.frame = f;
        e.kind = k;
        e.id = id;
        e.pos = {x, y};
        return e;
    };
    r.events.push_back(touch(0, Kind::Down, 0, 1.0f / 3.0f, 0.1f));
    r.events.push_back(touch(3, Kind::Move, 2, 639.99f, -0.0001f));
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
    PlayEvent line;
    line.frame = 500;
    line.kind = Kind::Script;
    line.words = {"tap", "UIManager/a b/\"c\""};
    r.events.push_back(line);
    return r;
}

TEST(Record, WhatIsWrittenReadsBackExactly) {
    PlayRecord a = Sample();
    std::string text = app::RecordToText(a);
    PlayRecord b;
    std::string error;
    ASSERT_TRUE(app::RecordFromJson(nlohmann::json::parse(text), b, error)) << error;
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
    }
    // One event per line, so records read and diff well.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 9 + 7);
}

TEST(Record, WhatIsNotARecordThisBuildPlaysIsRefusedWithTheReason) {
    nlohmann::json good = nlohmann::json::parse(app::RecordToText(Sample()));
    struct Case {
        const char* name;
        const char* pointer; // the field to replace ("" replaces the whole document)
        const char* value;   // JSON; "remove" drops the field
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
        {"event after the end", "/events/6/0", "501", "event 7 comes after the last frame"},
        {"empty script event", "/events/6", "[500, \"script\"]", "event 7 needs a script line"},
        {"script word not text", "/events/6", "[500, \"script\", \"tap\", 5]", "event 7 has a script word"},
        {"frame length too long", "/events/5", "[10, \"dt\", 3000001]", "event 6 needs a frame length"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nlohmann::json doc = good;
        nlohmann::json::json_pointer at(c.pointer);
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

TEST(Record, FilesThatCannotBeRecordsAreRefusedUnread) {
    char tmpl[] = "/tmp/quiver-record-XXXXXX";
    fs::path dir = mkdtemp(tmpl);
    std::ofstream(dir / "good.json") << app::RecordToText(Sample());
    std::ofstream(dir / "text.json") << "frames 30\nautoplay on\n";
    std::ofstream(dir / "big.json").close();
    fs::resize_file(dir / "big.json", PlayRecord::kMaxBytes + 1);
    fs::create_directory(dir / "folder");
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
            EXPECT_NE(error.find("record " + (dir / c.file).string() + ": "), std::string::npos) << error;
            EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        }
    }
    fs::remove_all(dir);
}

TEST(Record, EveryScriptVerbEitherChangesPlayOrOnlyWatches) {
    // A verb in neither list would be left out of records and replays go astray without it.
    engine::Script script;
    app::AddStandardVerbs(script);
    app::AddUiVerbs(script);
    game::AddScriptVerbs(script);
    engine::Automation::RemoveSection("ui");
    std::vector<std::string> names = script.VerbNames();
    names.push_back("screenshot"); // the front end's own
    for (const std::string& verb : names) {
        SCOPED_TRACE(verb);
        EXPECT_NE(app::ChangesPlay(verb), app::OnlyWatches(verb));
    }
    for (const char* writes : {"dump", "screenshot"}) EXPECT_FALSE(app::ChangesPlay(writes));
}

} // namespace
