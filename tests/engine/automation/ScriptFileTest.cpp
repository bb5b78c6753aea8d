/*
 * Checks how a script is loaded and stepped: which files are accepted, how an exception from a
 * verb becomes an error naming its line, and how long a wait lasts. Loading runs the verbs'
 * checks; Advance then runs the lines while the test moves Time::unscaledTicks on by a sixtieth of
 * a second per call. That clock is global, so the tests that step a script zero it first.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/automation/Script.h"
#include "engine/core/FileFixtures.h"

using engine::Script;
using engine::ScriptPause;
using namespace file_fixtures;

namespace {

// A script of exactly `size` bytes: a command, then one long comment.
std::string ScriptOfSize(size_t size) {
    // The command takes 9 bytes, so the size must be at least 10; a smaller one would cut into it.
    std::string text = "frames 1\n";
    text.resize(size, '#');
    text.back() = '\n';
    return text;
}

} // namespace

TEST(ScriptFile, OnlyARegularFileOfAtMostOneMiBIsRead) {
    TempDir dir;
    WriteBytes(dir.path / "limit.txt", ScriptOfSize(Script::kMaxBytes));
    WriteBytes(dir.path / "over.txt", ScriptOfSize(Script::kMaxBytes + 1));
    ASSERT_EQ(::mkfifo((dir.path / "fifo").c_str(), 0600), 0);
    struct Row {
        fs::path file;
        const char* error; // nullptr: loads
    } rows[] = {
        {dir.path / "limit.txt", nullptr},
        {dir.path / "over.txt", "is larger than 1 MiB"},
        {dir.path, "is not a regular file"},
        {"/dev/zero", "is not a regular file"},
        {dir.path / "fifo", "is not a regular file"}, // must not wait for a writer
        {dir.path / "missing.txt", "cannot read script"},
    };
    for (auto& row : rows) {
        Script s;
        bool loaded = s.Load(row.file);
        EXPECT_EQ(loaded, row.error == nullptr) << row.file << ": " << s.error();
        if (row.error) {
            EXPECT_NE(s.error().find(row.file.string()), std::string::npos) << s.error();
            EXPECT_NE(s.error().find(row.error), std::string::npos) << s.error();
        }
    }
    // Text handed over directly has the same limit as a file.
    Script s;
    EXPECT_FALSE(s.LoadText(ScriptOfSize(Script::kMaxBytes + 1)));
}

TEST(ScriptFile, AVerbThatThrowsFailsItsLine) {
    Script s;
    bool throwInCheck = true;
    // The first callback runs during LoadText, the second during Advance, so the flag decides
    // which one throws.
    s.AddVerb("boom", {0, 0,
                       [&](const std::vector<std::string>&) -> std::string {
                           if (throwInCheck) throw std::out_of_range("stoul");
                           return "";
                       },
                       [](const std::vector<std::string>&, ScriptPause&) -> std::string {
                           throw std::runtime_error("it broke");
                       }});
    EXPECT_FALSE(s.LoadText("frames 1\nboom\n"));
    EXPECT_EQ(s.error(), "script line 2: boom: stoul");

    throwInCheck = false;
    ASSERT_TRUE(s.LoadText("frames 1\nboom\n"));
    engine::Time::unscaledTicks = 0;
    while (s.Advance()) engine::Time::unscaledTicks += engine::kTicksPerSecond / 60;
    EXPECT_EQ(s.error(), "script line 2: boom: it broke");
}

TEST(ScriptFile, TheLongestWaitRunsItsFullDayOfFrames) {
    Script s;
    ASSERT_TRUE(s.LoadText("wait 86400\n"));
    int64_t frames = 0;
    engine::Time::unscaledTicks = 0;
    while (s.Advance()) {
        ++frames;
        engine::Time::unscaledTicks += engine::kTicksPerSecond / 60;
    }
    // 86400 s at 60 frames each is 5184000; being off by a single frame fails.
    EXPECT_EQ(frames, 86400 * 60);
    EXPECT_FALSE(s.failed());
}
