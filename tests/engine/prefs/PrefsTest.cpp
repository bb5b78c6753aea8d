/*
 * Drives the preferences store through its public calls and checks the result from two sides: what
 * a Prefs reads back, and what a plain sqlite3 connection sees in the same file. Round-trip tests
 * write in an inner scope, commit and let the store go, so that a second Prefs has to load from
 * disk. Other tests plant rows or damaged files first, then check what Open reads, skips, logs or
 * moves aside. Each fixture test gets its own temp directory, but the umask and the log sink
 * belong to the whole process and have to be put back after use.
 */
#include "engine/prefs/PrefsTestSupport.h"

using namespace engine;
using namespace prefs_test;

namespace {

TEST(PrefsIntList, EncodesCompactJson) {
    EXPECT_EQ("[]", EncodeIntList({}));
    EXPECT_EQ("[0,32,33]", EncodeIntList({0, 32, 33}));
    EXPECT_EQ("[-1,-2147483648,2147483647]", EncodeIntList({-1, INT32_MIN, INT32_MAX}));
}

// An empty list and a failed decode are different results: "[]" gives a vector with no elements,
// while "" gives nullopt.
TEST(PrefsIntList, DecodesOnlyArraysOfIntegers) {
    struct Case {
        const char* text;
        std::optional<std::vector<int32_t>> want;
    };
    // The grammar is JSON's, narrowed to int32_t. Spaces and newlines around elements are fine,
    // but 2147483648 is one past INT32_MAX and is refused rather than wrapped. 1.0 and 1e3 are
    // refused although they are whole, because a fraction or exponent is not integer syntax here.
    const Case cases[] = {
        {"[0,32,33]", std::vector<int32_t>{0, 32, 33}},
        {" [ 1 ,\n-2 ] ", std::vector<int32_t>{1, -2}},
        {"[]", std::vector<int32_t>{}},
        {"[-0]", std::vector<int32_t>{0}},
        {"[-2147483648,2147483647]", std::vector<int32_t>{INT32_MIN, INT32_MAX}},
        {"[2147483648]", std::nullopt},
        {"[1.5]", std::nullopt},
        {"[1.0]", std::nullopt},
        {"[1e3]", std::nullopt},
        {"[01]", std::nullopt},
        {"[+1]", std::nullopt},
        {"[1,]", std::nullopt},
        {"[,]", std::nullopt},
        {"[1 2]", std::nullopt},
        {"[1", std::nullopt},
        {"[-]", std::nullopt},
        {"[\"1\"]", std::nullopt},
        {"[true]", std::nullopt},
        {"[[1]]", std::nullopt},
        {"[1] x", std::nullopt},
        {"1", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(c.want, DecodeIntList(c.text)) << c.text;
}

// ---------------------------------------------------------------------------------------------------

class PrefsFileTest : public ::testing::Test {
  protected:
    // A fixture member outlives the locals of the test body, so stores and raw connections are
    // closed before the directory is removed.
    TempDir dir;
};

TEST_F(PrefsFileTest, EveryTypeRoundTripsAcrossReopen) {
    // Serves as both a value and a key. The single quote would end an SQL literal if text were
    // pasted into a statement, and the escaped bytes are UTF-8 of two and three bytes per
    // character.
    const std::string awkward = "it's \"quoted\"; DROP TABLE prefs; -- h\xc3\xa9llo \xe4\xb8\xad\xe6\x96\x87";
    {
        Prefs p;
        ASSERT_TRUE(p.Open(dir.path));
        EXPECT_TRUE(p.IsPersistent());
        p.SetInt("Gold", 500);
        p.SetInt("Min", INT32_MIN);
        p.SetInt("Max", INT32_MAX);
        p.SetFloat("TimeGift", 0.1f);
        p.SetFloat("Neg", -1234.5625f);
        p.SetFloat("Tiny", 1e-30f);
        p.SetString("LastOpenDay", "2026-12-22");
        p.SetString("Awkward", awkward);
        p.SetString("Empty", "");
        p.SetString(awkward, "as a key too");
        p.SetIntList("BowUnlocked", {0, 32, 33});
        p.SetIntList("BowLevel", {});
        p.SetIntList("Extremes", {INT32_MIN, -1, INT32_MAX});
        p.Commit();
        EXPECT_FALSE(p.HasPendingChanges());
    }
    Prefs p;
    ASSERT_TRUE(p.Open(dir.path));
    // Three ints, three floats, three plainly named strings, the awkward key and three lists make
    // 13, so nothing was dropped or merged.
    EXPECT_EQ(13u, p.All().size());
    EXPECT_EQ(500, p.GetInt("Gold"));
    EXPECT_EQ(INT32_MIN, p.GetInt("Min"));
    EXPECT_EQ(INT32_MAX, p.GetInt("Max"));
    EXPECT_EQ(0.1f, p.GetFloat("TimeGift"));
    EXPECT_EQ(-1234.5625f, p.GetFloat("Neg"));
    EXPECT_EQ(1e-30f, p.GetFloat("Tiny"));
    EXPECT_EQ("2026-12-22", p.GetString("LastOpenDay"));
    EXPECT_EQ(awkward, p.GetString("Awkward"));
    EXPECT_TRUE(p.HasKey("Empty"));
    // A stored empty string is a value, so the default must not take its place.
    EXPECT_EQ("", p.GetString("Empty", "default"));
    EXPECT_EQ("as a key too", p.GetString(awkward));
    EXPECT_EQ((std::vector<int32_t>{0, 32, 33}), p.GetIntList("BowUnlocked"));
    // GetIntList gives an empty list for an unusable key too, so only the pointer from PeekIntList
    // shows that an empty list was really stored.
    ASSERT_NE(nullptr, p.PeekIntList("BowLevel"));
    EXPECT_TRUE(p.PeekIntList("BowLevel")->empty());
    EXPECT_EQ((std::vector<int32_t>{INT32_MIN, -1, INT32_MAX}), p.GetIntList("Extremes"));
}

TEST_F(PrefsFileTest, OtherToolsSeeOneTableOfKeyTypeValue) {
    Prefs p;
    ASSERT_TRUE(p.Open(dir.path));
    p.SetInt("Gold", 500);
    p.SetFloat("TimeGift", 0.1f);
    p.SetFloat("Whole", 3.0f);
    p.SetString("LastOpenDay", "2026-12-22");
    p.SetIntList("BowUnlocked", {0, 32, 33});
    p.Commit();

    // Read while the game still has the file open, as a tool would during play.
    Raw raw(dir.File());
    // sqlite keeps the text of the column definitions as written, so even a change of spacing
    // there would fail this comparison.
    EXPECT_EQ(kSchema, raw.One("SELECT sql FROM sqlite_schema WHERE name = 'prefs'"));
    // WAL mode is recorded in the file itself, which is why a second connection reports it.
    EXPECT_EQ("wal", raw.One("PRAGMA journal_mode"));
    // TimeGift has to be stored as the double 0.1. Widening 0.1f directly would give about
    // 0.10000000149, and other tools would show those digits. Whole stays real because the value
    // column has no declared type, so sqlite does not convert 3.0 to an integer.
    const std::vector<std::vector<std::string>> want = {
        {"BowUnlocked", "intlist", "text", "[0,32,33]"},
        {"Gold", "int", "integer", "500"},
        {"LastOpenDay", "string", "text", "2026-12-22"},
        {"TimeGift", "float", "real", "0.1"},
        {"Whole", "float", "real", "3.0"},
    };
    EXPECT_EQ(want, raw.Rows("SELECT key, type, typeof(value), value FROM prefs ORDER BY key"));
}

TEST_F(PrefsFileTest, WrongTypeReadsAsDefaultAndSetReplacesTheType) {
    Prefs p;
    ASSERT_TRUE(p.Open(dir.path));
    p.SetFloat("f", 2.5f);
    p.SetString("s", "text");
    p.SetIntList("l", {1, 2});
    p.SetInt("i", 7);
    // 2.5 has a fraction, "text" is not a number and the list has two elements, so none of the
    // three has a plain int meaning.
    EXPECT_EQ(-1, p.GetInt("f", -1));
    EXPECT_EQ(-1, p.GetInt("s", -1));
    EXPECT_EQ(-1, p.GetInt("l", -1));
    EXPECT_EQ(7.0f, p.GetFloat("i", -2.0f)); // an int is plainly a number
    EXPECT_EQ(-2.0f, p.GetFloat("s", -2.0f));
    EXPECT_EQ("def", p.GetString("l", "def"));
    EXPECT_TRUE(p.GetIntList("i").empty());
    EXPECT_EQ(nullptr, p.PeekIntList("s"));
    EXPECT_EQ(3, p.GetInt("missing", 3));
    // Puts the string row in the file first, so the later commit has to replace an existing row,
    // type column included, and not just insert one.
    p.Commit();

    p.SetInt("s", 5); // was a string
    EXPECT_EQ(5, p.GetInt("s"));
    EXPECT_EQ("def", p.GetString("s", "def"));
    p.Commit();
    Raw raw(dir.File());
    EXPECT_EQ((std::vector<std::vector<std::string>>{{"int", "integer", "5"}}),
              raw.Rows("SELECT type, typeof(value), value FROM prefs WHERE key = 's'"));
}

TEST_F(PrefsFileTest, SettingTheSameValueLeavesNothingToCommit) {
    Prefs p;
    ASSERT_TRUE(p.Open(dir.path));
    EXPECT_FALSE(p.HasPendingChanges());
    p.SetInt("a", 1);
    p.SetIntList("l", {1, 2});
    EXPECT_TRUE(p.HasPendingChanges());
    p.Commit();
    // The setters compare with the value already held, so repeating it marks nothing as changed.
    // For lists that means comparing the elements.
    p.SetInt("a", 1);
    p.SetIntList("l", {1, 2});
    EXPECT_FALSE(p.HasPendingChanges());
    p.SetIntList("l", {1, 2, 3});
    EXPECT_TRUE(p.HasPendingChanges());
}

TEST_F(PrefsFileTest, DeletesSurviveReopen) {
    {
        Prefs p;
        ASSERT_TRUE(p.Open(dir.path));
        p.SetInt("a", 1);
        p.SetInt("b", 2);
        p.SetInt("c", 3);
        p.SetInt("d", 4);
        p.Commit();
        p.DeleteKey("b");
        // The file already holds c as 3. If the commit acted on the set and forgot the later
        // delete, or dropped both, c would come back as 30 or 3.
        p.SetInt("c", 30); // set, then deleted in the same frame: gone
        p.DeleteKey("c");
        p.DeleteKey("d"); // deleted, then set again in the same frame: set
        p.SetInt("d", 40);
        // Deleting an unknown key must do no harm.
        p.DeleteKey("never there");
        EXPECT_FALSE(p.HasKey("b"));
        p.Commit();
    }
    {
        Prefs p;
        ASSERT_TRUE(p.Open(dir.path));
        EXPECT_EQ(2u, p.All().size());
        EXPECT_EQ(1, p.GetInt("a"));
        EXPECT_EQ(40, p.GetInt("d"));
        // Everything goes, even a row the store could not read; a key set after it stays.
        Raw(dir.File()).Exec("INSERT INTO prefs VALUES('odd', 'double', 1.0)");
        // The odd row went in behind the back of the open store, which never loaded its key.
        // Deleting the known keys one by one would leave it, so the whole table has to be emptied.
        p.DeleteAll();
        EXPECT_TRUE(p.All().empty());
        // The commit has to clear the table before it writes this row, or the row would be lost
        // with the others.
        p.SetString("after", "x");
        p.Commit();
    }
    Raw raw(dir.File());
    EXPECT_EQ((std::vector<std::vector<std::string>>{{"after", "x"}}),
              raw.Rows("SELECT key, value FROM prefs"));
}

TEST_F(PrefsFileTest, FilesArePrivateWhateverTheUmask) {
    // With a umask of 0 nothing is masked off, so the modes seen below are the ones the store
    // itself asked for. The old mask is restored at the end because later tests share the process.
    mode_t old = ::umask(0);
    fs::path nested = dir.path / "made" / "here";
    {
        Prefs p;
        ASSERT_TRUE(p.Open(nested));
        p.SetInt("a", 1);
        p.Commit();
        // Checked while the store is open, since sqlite normally removes the -wal and -shm files
        // when the last connection closes.
        EXPECT_EQ(0600, ModeOf(nested / "prefs.sqlite3"));
        EXPECT_EQ(0600, ModeOf(nested / "prefs.sqlite3-wal"));
        EXPECT_EQ(0600, ModeOf(nested / "prefs.sqlite3-shm"));
        // Open creates both missing levels, and the outer one must be as private as the inner.
        EXPECT_EQ(0700, ModeOf(dir.path / "made"));
        EXPECT_EQ(0700, ModeOf(nested));
    }
    // A file another tool made readable to all is made private again.
    ::chmod((nested / "prefs.sqlite3").c_str(), 0644);
    {
        Prefs p;
        ASSERT_TRUE(p.Open(nested));
        EXPECT_EQ(0600, ModeOf(nested / "prefs.sqlite3"));
        EXPECT_EQ(1, p.GetInt("a"));
    }
    ::umask(old);
}

TEST_F(PrefsFileTest, RowsThatDoNotDecodeAreSkippedAndKept) {
    {
        Raw raw(dir.File());
        raw.Exec(kSchema);
        // The first four rows decode and the other twelve do not. 3000000000 is above INT32_MAX,
        // 1e300 is above the largest float (about 3.4e38), and x'41' is refused as a string
        // because it is a blob, even though its byte is a letter. The untyped value column lets
        // sqlite keep each value in the form given here.
        raw.Exec("INSERT INTO prefs VALUES"
                 "('goodInt', 'int', 7), ('goodFloat', 'float', 2), ('goodList', 'intlist', ' [ 1 , -2 ] '),"
                 "('goodText', 'string', 'x'),"
                 "('textInt', 'int', 'seven'), ('realInt', 'int', 1.5), ('bigInt', 'int', 3000000000),"
                 "('textFloat', 'float', 'abc'), ('hugeFloat', 'float', 1e300), ('numString', 'string', 5),"
                 "('realList', 'intlist', '[1,2.5]'), ('mixedList', 'intlist', '[1,\"2\"]'),"
                 "('notList', 'intlist', 'not json'), ('nullList', 'intlist', NULL),"
                 "('blobText', 'string', x'41'), ('badType', 'double', 1.0)");
    }
    // Has to be in place before Open, because the rows are decoded and the warnings logged while
    // loading.
    LogCapture log;
    Prefs p;
    ASSERT_TRUE(p.Open(dir.path));
    EXPECT_EQ(4u, p.All().size());
    EXPECT_EQ(7, p.GetInt("goodInt"));
    EXPECT_EQ(2.0f, p.GetFloat("goodFloat"));
    EXPECT_EQ((std::vector<int32_t>{1, -2}), p.GetIntList("goodList"));
    EXPECT_EQ("x", p.GetString("goodText"));
    // One warning for each row that was skipped, and none for the four good ones.
    EXPECT_EQ(12, log.Count(LogLevel::Warning));
    for (const char* key : {"textInt", "realInt", "bigInt", "textFloat", "hugeFloat", "numString", "realList",
                            "mixedList", "notList", "nullList", "blobText", "badType"}) {
        EXPECT_FALSE(p.HasKey(key)) << key;
        // The key is looked for with its quotes, so a longer key that contains it does not count.
        EXPECT_TRUE(log.Mentions(std::string("\"") + key + "\"")) << key;
    }
    // What the store cannot read is left for whoever wrote it.
    EXPECT_EQ("16", Raw(dir.File()).One("SELECT count(*) FROM prefs"));
}

TEST_F(PrefsFileTest, AValueOfAnotherTypeIsReadWhereItsMeaningIsPlain) {
    Prefs p;
    p.OpenInMemory();
    struct Case {
        // What is put in the store under "k" before both getters are tried.
        Prefs::Value held;
        int32_t asInt; // -99: not an int
        float asFloat; // -99: not a float
    };
    // A value reads as an int when it is whole and fits: 1.0f gives 1, but 2.5f has a fraction and
    // 3e9f is too large. Text is parsed, so " -12 " works for both getters, while "99999999999"
    // fits only a float. A list of one element, or text holding one, reads as an int but not as a
    // float; two elements or none read as neither.
    const Case cases[] = {
        {1.0f, 1, 1.0f},
        {-3.0f, -3, -3.0f},
        {2.5f, -99, 2.5f},
        {3e9f, -99, 3e9f},
        {std::string("1"), 1, 1.0f},
        {std::string(" -12 "), -12, -12.0f},
        {std::string("[5]"), 5, -99},
        {std::string("0.25"), -99, 0.25f},
        {std::string("one"), -99, -99},
        {std::string("99999999999"), -99, 99999999999.0f},
        {std::string(""), -99, -99},
        {std::vector<int32_t>{4}, 4, -99},
        {std::vector<int32_t>{4, 5}, -99, -99},
        {std::vector<int32_t>{}, -99, -99},
    };
    for (const Case& c : cases) {
        // The setter depends on the type held, so the visitor picks it at compile time. There is
        // no branch for int32_t because no case holds one.
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, float>) p.SetFloat("k", v);
                if constexpr (std::is_same_v<T, std::string>) p.SetString("k", v);
                if constexpr (std::is_same_v<T, std::vector<int32_t>>) p.SetIntList("k", v);
            },
            c.held);
        // A failure then names the position of the held type in the variant.
        SCOPED_TRACE(c.held.index());
        EXPECT_EQ(c.asInt, p.GetInt("k", -99));
        EXPECT_EQ(c.asFloat, p.GetFloat("k", -99.0f));
        // Leaves no value behind for the next case to read by mistake.
        p.DeleteKey("k");
    }
    // Text that holds a JSON array also reads as a list.
    p.SetString("l", "[0,32,33]");
    EXPECT_EQ((std::vector<int32_t>{0, 32, 33}), p.GetIntList("l"));
}

// Rows another tool wrote with the value in the wrong form: plain ones are read, the others are
// logged and copied aside before the game writes over them.
TEST_F(PrefsFileTest, UnreadableRowsAreKeptAsideBeforeTheyAreWrittenOver) {
    {
        Raw raw(dir.File());
        raw.Exec(kSchema);
        // The first five rows have an obvious meaning despite their form, such as the real 12.0
        // for the int Level. 'lots' and 2.5 cannot be ints. Day is a sound string row that the
        // test later asks for as an int.
        raw.Exec("INSERT INTO prefs VALUES ('IsFirstPlay', 'int', '1'), ('Level', 'int', 12.0), "
                 "('Gold', 'int', ' 500 '), ('Heal', 'int', '[3]'), ('TimeGift', 'float', '2.5'), "
                 "('BestScore', 'int', 'lots'), ('Shield', 'int', 2.5), ('Day', 'string', 'two')");
    }
    LogCapture log;
    {
        Prefs p;
        ASSERT_TRUE(p.Open(dir.path));
        EXPECT_EQ(1, p.GetInt("IsFirstPlay"));
        EXPECT_EQ(12, p.GetInt("Level"));
        EXPECT_EQ(500, p.GetInt("Gold"));
        EXPECT_EQ(3, p.GetInt("Heal"));
        EXPECT_EQ(2.5f, p.GetFloat("TimeGift"));
        EXPECT_FALSE(p.HasKey("BestScore"));
        EXPECT_FALSE(p.HasKey("Shield"));
        EXPECT_EQ(7, p.GetInt("Day", 7)); // read as a string, wanted as an int
        // Two warnings come from loading BestScore and Shield, the third from the GetInt call on
        // Day. The five converted rows are read without one.
        EXPECT_EQ(3, log.Count(LogLevel::Warning));
        for (const char* key : {"\"BestScore\"", "\"Shield\"", "\"Day\""})
            EXPECT_TRUE(log.Mentions(key)) << key;
        // Reading alone must not create the side table; it appears when a value is about to be
        // replaced.
        EXPECT_EQ("0",
                  Raw(dir.File()).One("SELECT count(*) FROM sqlite_schema WHERE name = 'prefs_unreadable'"));

        p.SetInt("BestScore", 0);
        p.SetInt("Shield", 1);
        p.SetInt("Day", 0);
        // The old rows are copied aside here, before the new values replace them.
        p.Commit();
    }
    {
        Prefs p; // a second launch keeps no second copy
        ASSERT_TRUE(p.Open(dir.path));
        // Gold was readable, so replacing it adds nothing to the side table, and the rows kept by
        // the first launch must not be added again.
        p.SetInt("Gold", 501);
        p.Commit();
    }
    Raw raw(dir.File());
    // The copies keep the declared type and the storage class as found, so 2.5 is still a real
    // under the type int.
    const std::vector<std::vector<std::string>> kept = {{"BestScore", "int", "text", "lots"},
                                                        {"Day", "string", "text", "two"},
                                                        {"Shield", "int", "real", "2.5"}};
    EXPECT_EQ(kept, raw.Rows("SELECT key, type, typeof(value), value FROM prefs_unreadable ORDER BY key"));
    // The time is in UTC to the second. The column name is quoted because WHEN is an SQL keyword.
    EXPECT_TRUE(std::regex_match(raw.One("SELECT \"when\" FROM prefs_unreadable LIMIT 1"),
                                 std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ)")));
    EXPECT_EQ("0", raw.One("SELECT value FROM prefs WHERE key = 'BestScore'"));
    // One returns text, so this holds whether the row still has the text '1' or was rewritten as
    // an integer.
    EXPECT_EQ("1", raw.One("SELECT value FROM prefs WHERE key = 'IsFirstPlay'"));
}

TEST_F(PrefsFileTest, ASideTableOfAnotherShapeDoesNotStopSaving) {
    {
        Raw raw(dir.File());
        raw.Exec(kSchema);
        // A table with the expected name but without the columns for a key, type or value, so the
        // copy aside cannot go in.
        raw.Exec("CREATE TABLE prefs_unreadable(note TEXT NOT NULL)");
        raw.Exec("INSERT INTO prefs VALUES ('Level', 'int', 'seven')");
    }
    LogCapture log;
    Prefs p;
    ASSERT_TRUE(p.Open(dir.path));
    p.SetInt("Level", 1);
    p.Commit();
    // Saving the new value matters more than keeping the old one: the commit goes through and logs
    // no error.
    EXPECT_FALSE(p.HasPendingChanges());
    EXPECT_EQ(0, log.Count(LogLevel::Error));
    EXPECT_EQ("1", Raw(dir.File()).One("SELECT value FROM prefs WHERE key = 'Level'"));
}

TEST_F(PrefsFileTest, MemoryStoreWorksAndWritesNothing) {
    Prefs p;
    p.OpenInMemory();
    EXPECT_FALSE(p.IsPersistent());
    p.SetInt("a", 1);
    EXPECT_TRUE(p.HasPendingChanges());
    p.Commit();
    EXPECT_FALSE(p.HasPendingChanges());
    EXPECT_EQ(1, p.GetInt("a"));
    // Neither the writes nor the commit may leave a file in the directory.
    EXPECT_TRUE(fs::is_empty(dir.path));
}

// ---------------------------------------------------------------------------------------------------

class PrefsCorruptTest : public ::testing::Test {
  public:
    // Public because the damage functions are lambdas that reach it through a PrefsCorruptTest
    // reference, where protected access would be refused.
    TempDir dir;

    // A store as a previous launch left it, closed cleanly.
    void MakeStore() {
        Prefs p;
        ASSERT_TRUE(p.Open(dir.path));
        // Fifty values of 40 characters spread the table over enough pages for the page damage
        // case, which needs at least three.
        for (int i = 0; i < 50; ++i) p.SetString("key" + std::to_string(i), std::string(40, 'a' + i % 26));
        p.Commit();
    }
};

TEST_F(PrefsCorruptTest, AnUnreadableFileIsMovedAsideUntouched) {
    struct Case {
        const char* name;
        std::function<void(PrefsCorruptTest&)> damage;
    };
    // The cases fail at different depths: two are not sqlite files at all, one has a readable
    // start and broken pages, and two are sound databases whose prefs is not the expected table.
    const Case cases[] = {
        {"garbage bytes",
         [](PrefsCorruptTest& t) {
             std::string bytes;
             for (int i = 0; i < 10000; ++i) bytes += static_cast<char>((i * 7919) % 251);
             WriteBytes(t.dir.File(), bytes);
             // A leftover WAL belongs to the file beside it and has to move with it, or sqlite
             // could pair it with the new store.
             WriteBytes(t.dir.path / "prefs.sqlite3-wal", "stray wal bytes");
         }},
        {"a text file", [](PrefsCorruptTest& t) { WriteBytes(t.dir.File(), "Gold=500\n"); }},
        {"damaged table page",
         [](PrefsCorruptTest& t) {
             t.MakeStore();
             std::string bytes = ReadBytes(t.dir.File());
             ASSERT_GE(bytes.size(), 3u * 4096);
             // With 4096-byte pages this leaves the first page whole and overwrites bytes 4196 to
             // 12287, so the file still looks like a database until the table is read.
             for (size_t i = 4096 + 100; i < 3 * 4096; ++i) bytes[i] = static_cast<char>(0xA5);
             WriteBytes(t.dir.File(), bytes);
         }},
        {"a prefs table of other columns",
         [](PrefsCorruptTest& t) {
             Raw raw(t.dir.File());
             raw.Exec("CREATE TABLE prefs(name, data)");
             raw.Exec("INSERT INTO prefs VALUES('Gold', 500)");
         }},
        {"prefs is a view",
         [](PrefsCorruptTest& t) {
             Raw raw(t.dir.File());
             raw.Exec("CREATE TABLE t(key, type, value)");
             // The columns have the right names, so a check of names alone would accept this view.
             raw.Exec("CREATE VIEW prefs AS SELECT * FROM t");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The copy set aside by the previous case would otherwise be counted again below.
        for (auto& e : fs::directory_iterator(dir.path)) fs::remove_all(e.path());
        c.damage(*this);
        // Taken before Open, which moves the file away and starts a new one under the same name.
        const std::string before = ReadBytes(dir.File());
        const bool hadWal = fs::exists(dir.path / "prefs.sqlite3-wal");
        const std::string walBefore = hadWal ? ReadBytes(dir.path / "prefs.sqlite3-wal") : "";

        LogCapture log;
        {
            Prefs p;
            ASSERT_TRUE(p.Open(dir.path));
            EXPECT_TRUE(p.All().empty());
            EXPECT_EQ(1, log.Count(LogLevel::Error));
            EXPECT_TRUE(log.Mentions("moved aside"));
            p.SetInt("Gold", 7);
            p.Commit();
        }
        auto copies = CorruptCopies(dir.path);
        ASSERT_EQ(1u, copies.size());
        // Compared after the new store was written and closed, so this also shows that later
        // writes do not reach the copy.
        EXPECT_EQ(before, ReadBytes(copies[0]));
        if (hadWal) {
            // The suffix follows the full name of the copy, so sqlite would still find the WAL
            // that belongs to it. CorruptCopies does not count this file.
            EXPECT_EQ(walBefore, ReadBytes(copies[0].string() + "-wal"));
        }
        // A second launch finds a sound store with just the new value and moves nothing.
        Prefs p;
        ASSERT_TRUE(p.Open(dir.path));
        EXPECT_EQ(7, p.GetInt("Gold"));
        EXPECT_EQ(1u, p.All().size());
    }
}

TEST_F(PrefsCorruptTest, AnEarlierCorruptCopyIsNeverOverwritten) {
    for (int round = 0; round < 3; ++round) { // within one second the names collide
        // Replaces the fresh store that the previous round's Open left here.
        WriteBytes(dir.File(), "bad " + std::to_string(round));
        Prefs p;
        LogCapture log;
        ASSERT_TRUE(p.Open(dir.path));
    }
    std::vector<std::string> contents;
    for (auto& copy : CorruptCopies(dir.path)) contents.push_back(ReadBytes(copy));
    // The order of the copies' names need not be the order of the rounds, so the contents are
    // sorted before comparing.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ((std::vector<std::string>{"bad 0", "bad 1", "bad 2"}), contents);
}

} // namespace
