/*
 * Checks that opening a store at or below a path held by a regular file fails and leaves that
 * file's permission bits at 0644.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "engine/core/FileFixtures.h"
#include "engine/prefs/Prefs.h"

using namespace file_fixtures;

TEST(PrefsOpenPath, AFileWhereTheDirectoryShouldBeKeepsItsMode) {
    TempDir dir;
    fs::path file = dir.path / "progress";
    WriteBytes(file, "mine");
    ::chmod(file.c_str(), 0644);
    // The second path has the regular file as its parent.
    for (const fs::path& want : {file, file / "sub"}) {
        engine::Prefs prefs;
        EXPECT_FALSE(prefs.Open(want)) << want;
        struct stat st {};
        ASSERT_EQ(::stat(file.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0644u) << want;
    }
}
