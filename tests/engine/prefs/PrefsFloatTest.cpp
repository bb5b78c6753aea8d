// Floats at the edges of their range come back from the file bit for bit.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "engine/prefs/PrefsTestSupport.h"

namespace {

using engine::Prefs;
using Limits = std::numeric_limits<float>;

TEST(PrefsFloat, FloatsAtTheEdgesOfTheRangeSurviveReopen) {
    prefs_test::TempDir dir;
    const struct {
        const char* key;
        float value;
    } cases[] = {{"max", Limits::max()},
                 {"-max", -Limits::max()},
                 {"min", Limits::min()},
                 {"-min", -Limits::min()},
                 {"denorm", Limits::denorm_min()},
                 {"inf", Limits::infinity()},
                 {"-inf", -Limits::infinity()},
                 {"-zero", -0.0f},
                 {"tenth", 0.1f},
                 {"2^24+1", 16777216.0f + 2.0f}};
    {
        // The first store closes with this scope, so the values checked below have to come from
        // the file.
        Prefs p;
        ASSERT_TRUE(p.Open(dir.path));
        for (const auto& c : cases) p.SetFloat(c.key, c.value);
        p.Commit();
    }
    Prefs p;
    ASSERT_TRUE(p.Open(dir.path));
    for (const auto& c : cases) {
        // A missing key would make GetFloat fall back to its default, so presence is checked
        // first.
        ASSERT_TRUE(p.HasKey(c.key)) << c.key << " was not read back";
        float got = p.GetFloat(c.key);
        // Bytes are compared because == holds between -0.0f and 0.0f, so a lost sign on zero would
        // pass; the two differ in the top bit.
        EXPECT_EQ(0, std::memcmp(&got, &c.value, sizeof got)) << c.key << " came back as " << got;
    }
}

} // namespace
