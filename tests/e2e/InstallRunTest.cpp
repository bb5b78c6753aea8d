// The real binary as an installed game sees it: --version names the build, a record carries that
// build and a replay on another build is warned of, and the content comes from QUIVER_CONTENT_DIR
// when it is set, stopping start-up with the place looked when that holds no content.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include <nlohmann/json.hpp>

#include "QuiverProcess.h"
#include "app/BuildInfo.h"

namespace fs = std::filesystem;

namespace {

// Inside a fixture, Run would name the test's own.
quiver_process::Result Quiver(const std::string& args) { return quiver_process::Run(args); }

// Gives each test its own directory. The override set with setenv belongs to the test process and
// is inherited by the binaries it starts, so TearDown clears it even after a failed ASSERT;
// otherwise the next test would read its content from a deleted folder.
class InstallRun : public ::testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/quiver-install-run-XXXXXX";
        dir = mkdtemp(tmpl);
    }
    void TearDown() override {
        unsetenv("QUIVER_CONTENT_DIR");
        fs::remove_all(dir);
    }
    fs::path dir;
};

TEST_F(InstallRun, VersionNamesTheVersionAndTheCommit) {
    quiver_process::Result r = Quiver("--version");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // regex_match must cover the whole output, the final newline included, so an extra line of any
    // kind fails. The commit is twelve hex digits or the word unknown, and the note on uncommitted
    // changes may be absent.
    EXPECT_TRUE(std::regex_match(
        r.output,
        std::regex(
            R"(quiver \d+\.\d+\.\d+ \(commit ([0-9a-f]{12}|unknown)(, with uncommitted changes)?\)\n)")))
        << r.output;
    EXPECT_EQ(r.output, app::VersionText()) << "the tests and the binary are not the same build";
    // The option takes no value, so giving it one is a bad argument and not a request for the
    // version.
    EXPECT_EQ(Quiver("--version=1").exitCode, 2);
}

// Makes one real record, then replays it as it is and with its build field changed, removed and
// spoiled. A build that differs or is missing costs a warning and still exits with 0; a build of
// the wrong type is refused with 2.
TEST_F(InstallRun, ARecordFromAnotherBuildReplaysWithAWarningNamingBothBuilds) {
    const fs::path record = dir / "r.json";
    quiver_process::Result rec = Quiver("--headless --seed 3 --today 2026-12-22 --frames 30 --data-dir " +
                                        (dir / "data").string() + " --record " + record.string());
    ASSERT_EQ(rec.exitCode, 0) << rec.output;
    nlohmann::json doc = nlohmann::json::parse(std::ifstream(record));
    EXPECT_EQ(doc["build"], app::BuildId());

    // The control: on the build that made it, the record must replay without the word warning, or
    // the checks below would prove little.
    quiver_process::Result same = Quiver("--headless --replay " + record.string());
    EXPECT_EQ(same.exitCode, 0) << same.output;
    EXPECT_EQ(same.output.find("warning"), std::string::npos) << same.output;

    struct Case {
        const char* what;
        nlohmann::json build; // null: the field left out, as in records older than it
        std::string named;
    } cases[] = {{"another build", "0.0.1+0123456789ab", "build 0.0.1+0123456789ab"},
                 {"an older record with no build", nullptr, "an unnamed build"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a fresh copy of the good record, so an erased or replaced field
        // does not carry over to the next.
        nlohmann::json other = doc;
        if (c.build.is_null())
            other.erase("build");
        else
            other["build"] = c.build;
        std::ofstream(dir / "other.json") << other.dump();
        quiver_process::Result r = Quiver("--headless --replay " + (dir / "other.json").string());
        EXPECT_EQ(r.exitCode, 0) << r.output;
        EXPECT_NE(r.output.find("was made by " + c.named + ", this is build " + app::BuildId()),
                  std::string::npos)
            << r.output;
    }
    // A number where text belongs. Changing doc itself is fine here because the cases above are
    // done with it.
    doc["build"] = 7;
    std::ofstream(dir / "bad.json") << doc.dump();
    quiver_process::Result bad = Quiver("--headless --replay " + (dir / "bad.json").string());
    EXPECT_EQ(bad.exitCode, 2) << bad.output;
    EXPECT_NE(bad.output.find("\"build\" is not a short text"), std::string::npos) << bad.output;
}

// Goes through three states of the override in order: a copy with one broken file, the same copy
// mended, and a folder that does not exist. The first two share a data directory, while the last
// has its own so that its absence can be checked.
TEST_F(InstallRun, TheContentComesFromTheOverrideAndAnEmptyOneStopsStartUpNamingIt) {
    // A copy of the content with one field broken: the error names the copy's file, so the copy is read.
    const fs::path copy = dir / "content";
    fs::copy(QUIVER_SOURCE_DIR "/assets", copy, fs::copy_options::recursive);
    nlohmann::json bows = nlohmann::json::parse(std::ifstream(copy / "data/bows.json"));
    // Only the first bow loses its damage, so the file is still valid JSON and the refusal must
    // come from checking the fields, not from parsing.
    bows["bows"][0].erase("damage");
    std::ofstream(copy / "data/bows.json") << bows.dump();
    // The last argument, 1, replaces a value that is already set; with 0 an override from outside
    // would stay in force.
    setenv("QUIVER_CONTENT_DIR", copy.c_str(), 1);
    quiver_process::Result broken = Quiver("--headless --frames 30 --data-dir " + (dir / "data").string());
    EXPECT_EQ(broken.exitCode, 1) << broken.output;
    EXPECT_NE(broken.output.find((copy / "data/bows.json").string()), std::string::npos) << broken.output;

    // With the one file put back and the override unchanged, the run succeeds, which ties the
    // refusal above to the missing field alone.
    fs::copy_file(QUIVER_SOURCE_DIR "/assets/data/bows.json", copy / "data/bows.json",
                  fs::copy_options::overwrite_existing);
    quiver_process::Result fine = Quiver("--headless --frames 30 --data-dir " + (dir / "data").string());
    EXPECT_EQ(fine.exitCode, 0) << fine.output;

    setenv("QUIVER_CONTENT_DIR", (dir / "nowhere").c_str(), 1);
    quiver_process::Result none = Quiver("--headless --frames 30 --data-dir " + (dir / "data-none").string());
    EXPECT_EQ(none.exitCode, 1) << none.output;
    EXPECT_NE(none.output.find("content folder: none found; looked in QUIVER_CONTENT_DIR=" +
                               (dir / "nowhere").string() + " (missing)"),
              std::string::npos)
        << none.output;
    // The folder was not there before the run, so finding it would mean the data directory was
    // made before the content was looked for.
    EXPECT_FALSE(fs::exists(dir / "data-none")) << "start-up went on past the missing content";
}

} // namespace
