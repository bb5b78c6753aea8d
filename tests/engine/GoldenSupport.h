#pragma once
// Reference-image checks for pictures drawn by the real offscreen renderer. The references live in
// tests/engine/golden/; QUIVER_UPDATE_GOLDEN=1 rewrites them (look at each one before committing).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/draw/Image.h"

namespace goldentest {

inline std::filesystem::path GoldenDir() { return std::filesystem::path(__FILE__).parent_path() / "golden"; }

// Within `tolerance` per channel, with at most `share` of the pixels beyond it; a failing run's
// picture is kept in a temporary directory named in the failure.
inline void ExpectMatchesGolden(const engine::Image& img, const std::string& name, int tolerance = 8,
                                double share = 0.002) {
    namespace fs = std::filesystem;
    fs::path golden = GoldenDir() / (name + ".png");
    const char* update = std::getenv("QUIVER_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        fs::create_directories(GoldenDir());
        std::string err;
        ASSERT_TRUE(img.SavePng(golden, &err)) << err;
        return;
    }
    std::string err;
    auto ref = engine::Image::LoadPng(golden, engine::Image::Format::RGB, 8192, &err);
    ASSERT_TRUE(ref) << err << " (run with QUIVER_UPDATE_GOLDEN=1 to create it)";
    std::string why;
    if (!engine::ImagesMatch(img, *ref, tolerance, share, &why)) {
        fs::path dir = fs::temp_directory_path() / ("quiver_golden_actual_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        img.SavePng(dir / (name + ".png"));
        ADD_FAILURE() << name << ": " << why << "; this run's image is at " << (dir / (name + ".png"));
    }
}

} // namespace goldentest
