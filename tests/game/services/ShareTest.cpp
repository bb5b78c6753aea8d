#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/draw/Camera.h"
#include "engine/ui/UIImage.h"
#include "game/services/FaceBook.h"
#include "game/services/ScreenShare.h"
#include "game/services/ServicesFixture.h"

using namespace game;
using servicestest::ServicesTest;
namespace fs = std::filesystem;

namespace {

engine::Image Picture(int w, int h, engine::Color c) {
    engine::Image img(w, h);
    img.Fill(c);
    img.SetPixel(1, 2, {1, 0, 0, 1});
    return img;
}

std::vector<std::string> Names(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    return names;
}

class Share : public ServicesTest {
  protected:
    void SetUp() override {
        ServicesTest::SetUp();
        char tmpl[] = "/tmp/quiver-share-XXXXXX";
        dir = mkdtemp(tmpl);
        const char* old = std::getenv("XDG_CACHE_HOME");
        savedCache_ = old ? old : "";
        hadCache_ = old != nullptr;
        setenv("XDG_CACHE_HOME", dir.c_str(), 1);
    }
    void TearDown() override {
        if (hadCache_)
            setenv("XDG_CACHE_HOME", savedCache_.c_str(), 1);
        else
            unsetenv("XDG_CACHE_HOME");
        ServicesTest::TearDown();
        fs::remove_all(dir);
    }
    fs::path dir;

  private:
    std::string savedCache_;
    bool hadCache_ = false;
};

TEST_F(Share, APictureEncodedInMemoryDecodesToTheSamePixels) {
    engine::Image img = Picture(37, 21, engine::Color::Rgb(0x3a86c8));
    std::string png;
    std::string error;
    ASSERT_TRUE(engine::EncodePng(img, png, &error)) << error;
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    fs::path file = dir / "a.png";
    std::ofstream(file, std::ios::binary) << png;
    auto back = engine::Image::LoadPng(file);
    ASSERT_TRUE(back);
    EXPECT_TRUE(engine::ImagesMatch(img, *back, 0, 0.0));
    EXPECT_FALSE(engine::EncodePng(engine::Image(), png, &error));
}

TEST_F(Share, EachShareReplacesTheFileWholeAndLeavesNothingElse) {
    ShareResult first = WriteSharedPicture(Picture(64, 32, {0, 1, 0, 1}), ShareCacheDir());
    ASSERT_TRUE(first.ok) << first.error;
    EXPECT_EQ(first.path, dir / "quiver" / "shared img.png");
    ShareResult second = WriteSharedPicture(Picture(80, 40, {0, 0, 1, 1}), ShareCacheDir());
    ASSERT_TRUE(second.ok) << second.error;
    EXPECT_EQ(Names(dir / "quiver"), std::vector<std::string>{"shared img.png"});
    auto back = engine::Image::LoadPng(second.path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width(), 80);
    EXPECT_EQ(back->GetPixel(40, 20).b, 1.0f);
}

TEST_F(Share, AShareThatCannotWriteSaysWhyAndTouchesNothing) {
    // The picture's name is taken by a directory holding something of the player's.
    fs::create_directories(dir / "quiver" / "shared img.png");
    std::ofstream(dir / "quiver" / "shared img.png" / "keep.txt") << "mine";
    ShareResult r = WriteSharedPicture(Picture(8, 8, {1, 1, 1, 1}), ShareCacheDir());
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("not a regular file"), std::string::npos) << r.error;
    EXPECT_TRUE(fs::exists(dir / "quiver" / "shared img.png" / "keep.txt"));
    EXPECT_EQ(Names(dir / "quiver"), std::vector<std::string>{"shared img.png"});

    // No cache directory can be made under a regular file.
    std::ofstream(dir / "file") << "x";
    r = WriteSharedPicture(Picture(8, 8, {1, 1, 1, 1}), dir / "file" / "quiver");
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("cannot make"), std::string::npos) << r.error;
}

TEST_F(Share, TheCacheDirectoryFollowsXdgThenHome) {
    EXPECT_EQ(ShareCacheDir(), dir / "quiver");
    setenv("XDG_CACHE_HOME", "relative/dir", 1); // not absolute: ignored
    const char* home = std::getenv("HOME");
    if (home && *home == '/') {
        EXPECT_EQ(ShareCacheDir(), fs::path(home) / ".cache" / "quiver");
    }
}

TEST_F(Share, TheButtonPressedTwiceInOneFrameSharesOnceAndTellsWhere) {
    world->CreateObject("Main Camera")->AddComponent<engine::Camera>()->backgroundColor =
        engine::Color::Rgb(0x204060);
    auto* sharer = world->CreateObject("ShareScreenShot")->AddComponent<ShareScreenShot>();
    sharer->Share();
    sharer->Share();
    EXPECT_TRUE(sharer->isBusy);
    Frames(1);
    EXPECT_FALSE(sharer->isBusy);
    nlohmann::json d = Native().Dump();
    EXPECT_EQ(d["shares"], 1);
    ASSERT_EQ(d["lastShare"]["ok"], true) << d.dump();
    EXPECT_EQ(d["lastShare"]["subject"], "Subject goes here");
    EXPECT_EQ(d["lastShare"]["text"], "Hello world!");
    fs::path file = dir / "quiver" / "shared img.png";
    EXPECT_NE(d["toast"].get<std::string>().find(file.string()), std::string::npos) << d["toast"];
    // The whole screen, as drawn: the camera's background colour.
    auto back = engine::Image::LoadPng(file);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width(), 1280);
    EXPECT_EQ(back->height(), 720);
    EXPECT_TRUE(engine::ImagesMatch(*back, Picture(1280, 720, engine::Color::Rgb(0x204060)), 2, 0.001));
    sharer->Share();
    Frames(1);
    EXPECT_EQ(Native().Dump()["shares"], 2);
}

} // namespace
