// Where the game finds its content: beside an installed binary, through a build folder's note, or
// where QUIVER_CONTENT_DIR says; and, finding none, a message naming every place it looked.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "game/content/ContentDir.h"

namespace fs = std::filesystem;

namespace {

// Each test gets a fresh folder tree of its own under /tmp. SetUp makes only `bin`; `installed`
// and `source` stay mere paths until a test creates them, so a test decides which places exist.
class ContentDirSearch : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X's, so the template must be a writable array
        // and not a pointer to a literal.
        char tmpl[] = "/tmp/quiver-content-XXXXXX";
        root = mkdtemp(tmpl);
        bin = root / "prefix/bin";
        // Normalising works on the text of the path alone, which matters because the folder does
        // not exist yet. It gives one plain spelling to compare with the path the search returns.
        installed = (bin / game::ContentDirFromBinary()).lexically_normal();
        source = root / "src/assets";
        fs::create_directories(bin);
    }
    void TearDown() override { fs::remove_all(root); }
    // An empty data/ folder is enough to count as content here; no files are put in it.
    static void MakeContent(const fs::path& dir) { fs::create_directories(dir / "data"); }
    // The stream is a temporary, so it is flushed and closed at the end of the statement, before a
    // search reads the note.
    void NoteSource(const fs::path& dir) {
        std::ofstream(bin / game::kBuildContentFile) << dir.string() << "\n";
    }

    fs::path root, bin, installed, source;
};

TEST_F(ContentDirSearch, FindsTheFirstPlaceThatHoldsContent) {
    struct Case {
        const char* what;
        bool installedTree, buildNote, sourceTree, overrideToSource;
        const char* expect; // "installed", "source" or "" for none
    } cases[] = {
        {"installed beside the binary", true, false, false, false, "installed"},
        {"a build folder's note", false, true, true, false, "source"},
        {"installed wins over a note", true, true, true, false, "installed"},
        {"the override wins over both", true, true, true, true, "source"},
        {"nothing anywhere", false, false, false, false, ""},
        {"a note naming a missing folder", false, true, false, false, ""},
        {"an override naming a missing folder never falls back", true, false, false, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one root, so what the last case made is removed first. `bin` itself
        // stays, since the note is written into it.
        fs::remove_all(root / "prefix/share");
        fs::remove_all(root / "src");
        fs::remove(bin / game::kBuildContentFile);
        if (c.installedTree) MakeContent(installed);
        if (c.sourceTree) MakeContent(source);
        if (c.buildNote) NoteSource(source);
        // The override goes in as an argument, so the test need not touch the process environment.
        game::ContentSearch s = game::FindContentDir(c.overrideToSource ? source.string() : "", bin);
        if (*c.expect == 0) {
            EXPECT_FALSE(s.found) << *s.found;
            EXPECT_FALSE(s.looked.empty());
        } else {
            // An ASSERT, because the next line dereferences `found`.
            ASSERT_TRUE(s.found) << s.Message();
            EXPECT_EQ(*s.found, std::string(c.expect) == "installed" ? installed : source);
        }
    }
}

TEST_F(ContentDirSearch, TheMessageNamesEveryPlaceLookedAndWhyItWasPassedOver) {
    // An installed share/quiver that lacks its data/ folder, and a note naming a folder that is gone.
    fs::create_directories(installed);
    NoteSource(root / "gone/assets");
    game::ContentSearch s = game::FindContentDir("", bin);
    ASSERT_FALSE(s.found);
    const std::string m = s.Message();
    EXPECT_NE(m.find(installed.string() + " (no data/ folder in it)"), std::string::npos) << m;
    EXPECT_NE(m.find((root / "gone/assets").string() + " (missing)"), std::string::npos) << m;

    // With the note gone, the same search must report the missing note itself and no longer the
    // folder it named.
    fs::remove(bin / game::kBuildContentFile);
    s = game::FindContentDir("", bin);
    EXPECT_NE(s.Message().find((bin / game::kBuildContentFile).string() + " (no such build-folder file)"),
              std::string::npos)
        << s.Message();

    // An override is the only place tried, and says it was the override.
    std::ofstream(root / "plain-file") << "x";
    s = game::FindContentDir((root / "plain-file").string(), bin);
    // The count is asserted before `looked[0]` is read, and it also proves that the installed
    // folder, which exists here, was not tried.
    ASSERT_EQ(s.looked.size(), 1u);
    EXPECT_EQ(s.looked[0], "QUIVER_CONTENT_DIR=" + (root / "plain-file").string() + " (not a folder)");
}

} // namespace
