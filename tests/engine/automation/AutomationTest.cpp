#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/automation/Automation.h"

using engine::Automation;

TEST(AutomationLookup, PathsIntoObjectsAndArrays) {
    const nlohmann::json root = nlohmann::json::parse(R"({"a": {"b": [10, 20, {"c": true}]}, "": 1})");
    struct Case {
        const char* path;
        const char* want; // JSON of the value found, or null when there is none
    } cases[] = {
        {"a.b.0", "10"},
        {"a.b.2.c", "true"},
        {"a.b", "[10,20,{\"c\":true}]"},
        {"", "1"},
        {"a.b.3", nullptr},
        {"a.b.-1", nullptr},
        {"a.b.+1", nullptr},
        {"a.b.1x", nullptr},
        {"a.b.", nullptr},
        {"a.x", nullptr},
        {"a.b.0.c", nullptr},
        // Past every integer: not there, rather than an exception out of the script's expect.
        {"a.b.99999999999999999999999", nullptr},
        {"a.b.18446744073709551616", nullptr},
    };
    for (const Case& c : cases) {
        const nlohmann::json* v = Automation::Lookup(root, c.path);
        if (c.want)
            EXPECT_TRUE(v && v->dump() == c.want) << c.path << " -> " << (v ? v->dump() : "none");
        else
            EXPECT_EQ(v, nullptr) << c.path << " -> " << v->dump();
    }
}
