// SDL2_mixer, libcurl and FFmpeg are opened only when a sound device is opened, a request made or
// a video decoded, seen from the real binary: the dynamic loader's own record (LD_DEBUG=files) of what a launch maps, and launches whose
// library path holds a broken copy of one of them (LD_LIBRARY_PATH is searched before the system's),
// which must leave the feature off with one line naming the library and the game running.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/net/TestHttpServer.h"

namespace fs = std::filesystem;

namespace {

const char* const kOnDemand[] = {"libSDL2_mixer-2.0.so.0", "libcurl.so.4", "libavformat.so.59", "libavcodec.so.59", "libswscale.so.6",
                                 "libavutil.so.57"};

struct Launch {
    int exitCode = -1;
    std::string output;
    int Lines(const std::string& part) const {
        int n = 0;
        for (size_t at = 0; at < output.size();) {
            size_t end = std::min(output.find('\n', at), output.size());
            if (output.substr(at, end - at).find(part) != std::string::npos) ++n;
            at = end + 1;
        }
        return n;
    }
    // Whether the loader opened `soname` (its "file=NAME [0];" lines).
    bool Mapped(const std::string& soname) const { return output.find("file=" + soname + " ") != std::string::npos; }
};

class OnDemandLibraries : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '-'); // a parameterised test's name has one
        dir = fs::temp_directory_path() / ("quiver-ondemand-" + std::to_string(::getpid()) + "-" + name);
        fs::remove_all(dir);
        fs::create_directories(dir / "libs");
        fs::create_directories(dir / "data");
        fs::create_directories(dir / "cache");
        std::ofstream(dir / "settle.txt") << "promotion settled\ndump " << (dir / "state.json").string() << "\n";
    }
    void TearDown() override { fs::remove_all(dir); }

    // The game headless (or as `windowed`, in a window on SDL's dummy drivers) with `env` before it.
    Launch Run(const std::string& env, const std::string& args, bool windowed = false) {
        std::string cmd = "env -u QUIVER_CONFIG_URL XDG_CACHE_HOME=" + (dir / "cache").string() + " " + env + " " +
                          QUIVER_BINARY + (windowed ? "" : " --headless") + " --data-dir " + (dir / "data").string() + " " + args + " 2>&1";
        Launch l;
        FILE* p = ::popen(cmd.c_str(), "r");
        if (!p) return l;
        char buf[4096];
        for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) l.output.append(buf, n);
        int status = ::pclose(p);
        l.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return l;
    }
    std::string WithServer() const { return "QUIVER_CONFIG_URL=" + server.Url("/config.json"); }
    // A script that waits for the fetch and its downloads, then dumps the state.
    std::string Settle() const { return "--script " + (dir / "settle.txt").string(); }
    nlohmann::json State() const {
        std::ifstream in(dir / "state.json");
        return nlohmann::json::parse(in, nullptr, false);
    }
    void ServeDocument(bool video) {
        nlohmann::json doc{{"enableCrossPromotion", 1}, {"startShowVideo", video ? 1 : 0}};
        if (video) doc["videoUrl"] = server.Url("/clip.avi");
        server.Set("/config.json", {200, doc.dump()});
        server.Set("/clip.avi", {200, std::string(4096, 'v')});
    }

    testhttp::Server server;
    fs::path dir;
};

TEST_F(OnDemandLibraries, ALaunchThatFetchesNothingMapsNeitherCurlNorFFmpeg) {
    struct Case {
        const char* what;
        std::string args;
    } cases[] = {{"--offline", "--frames 60 --offline"}, {"no address", "--frames 60"}};
    for (const Case& c : cases) {
        Launch l = Run("LD_DEBUG=files", c.args);
        ASSERT_EQ(l.exitCode, 0) << c.what << "\n" << l.output.substr(0, 2000);
        ASSERT_TRUE(l.Mapped("libSDL2-2.0.so.0")) << "the loader's record is not there";
        for (const char* lib : kOnDemand) EXPECT_FALSE(l.Mapped(lib)) << c.what << ": " << lib << " was mapped";
    }
    // A request loads libcurl; a document without a video still loads no FFmpeg.
    ServeDocument(false);
    Launch l = Run("LD_DEBUG=files " + WithServer(), Settle());
    ASSERT_EQ(l.exitCode, 0) << l.output.substr(0, 2000);
    EXPECT_TRUE(l.Mapped("libcurl.so.4"));
    EXPECT_EQ(server.Requests("/config.json"), 1);
    EXPECT_FALSE(l.Mapped("libavcodec.so.59"));
    EXPECT_FALSE(l.Mapped("libavformat.so.59"));
}

TEST_F(OnDemandLibraries, TheMixerIsLoadedWithTheSoundDeviceAndAGameWithoutItIsSilent) {
    const std::string window = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy";
    Launch l = Run("LD_DEBUG=files " + window, "--frames 30 --offline --verbose", true);
    ASSERT_EQ(l.exitCode, 0) << l.output.substr(0, 2000);
    EXPECT_TRUE(l.Mapped("libSDL2_mixer-2.0.so.0"));
    EXPECT_EQ(l.Lines("audio: dummy at 44100 Hz"), 1);

    std::ofstream(dir / "libs" / "libSDL2_mixer-2.0.so.0") << "not a library\n";
    l = Run("LD_LIBRARY_PATH=" + (dir / "libs").string() + " " + window, "--frames 30 --offline", true);
    ASSERT_EQ(l.exitCode, 0) << l.output;
    EXPECT_EQ(l.Lines("audio: libSDL2_mixer-2.0.so.0 cannot be loaded"), 1) << l.output;
    EXPECT_EQ(l.Lines("libSDL2_mixer"), 1) << l.output;
}

// A library path that shadows one library: with a file that is no library at all, or with a real
// library of another name, which loads but has none of the functions.
struct Broken {
    const char* soname;
    bool notAnElf;
    const char* line; // what the one log line says
};

class BrokenLibrary : public OnDemandLibraries, public ::testing::WithParamInterface<Broken> {
  protected:
    std::string Shadow() {
        const Broken& b = GetParam();
        fs::path to = dir / "libs" / b.soname;
        if (b.notAnElf)
            std::ofstream(to) << "not a library\n";
        else
            fs::copy_file("/usr/lib/x86_64-linux-gnu/libz.so.1", to);
        return "LD_LIBRARY_PATH=" + (dir / "libs").string() + " " + WithServer();
    }
};

TEST_P(BrokenLibrary, LeavesItsFeatureOffWithOneLineNamingIt) {
    const Broken& b = GetParam();
    bool curl = std::string(b.soname) == "libcurl.so.4";
    ServeDocument(!curl);
    std::string env = Shadow();
    if (curl) {
        Launch l = Run(env, Settle());
        ASSERT_EQ(l.exitCode, 0) << l.output;
        EXPECT_EQ(l.Lines(b.line), 1) << l.output;
        EXPECT_EQ(l.Lines(b.soname), 1) << l.output;
        EXPECT_EQ(server.TotalRequests(), 0);
        nlohmann::json s = State();
        EXPECT_EQ(s["CrossPromotion"]["config"]["state"], "failed");
        EXPECT_EQ(s["CrossPromotion"]["controller"]["EnableCrossPromotion"], false);
        return;
    }
    // The first launch keeps the document; the next ones show the video from the start.
    ASSERT_EQ(Run(env, Settle()).exitCode, 0);
    for (int launch = 0; launch < 3; ++launch) {
        Launch l = Run(env, Settle());
        ASSERT_EQ(l.exitCode, 0) << l.output;
        EXPECT_EQ(l.Lines(b.line), 1) << "launch " << launch << "\n" << l.output;
        EXPECT_EQ(l.Lines(b.soname), 1) << l.output;
        nlohmann::json video = State()["CrossPromotion"]["manager"]["video"];
        EXPECT_EQ(video["state"], "failed");
        EXPECT_EQ(video["overlay"], false);
        EXPECT_EQ(State()["ui"]["UIManager/mainPanel"]["shown"], true) << "the menu plays on";
    }
    // The downloaded clip is not to blame: it stays cached and is not fetched again.
    EXPECT_EQ(server.Requests("/clip.avi"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    OnDemandLibraries, BrokenLibrary,
    ::testing::Values(Broken{"libcurl.so.4", true, "libcurl.so.4 cannot be loaded"},
                      Broken{"libcurl.so.4", false, "libcurl.so.4 has no curl_global_init"},
                      Broken{"libavcodec.so.59", true, "libavcodec.so.59 cannot be loaded"},
                      Broken{"libswscale.so.6", false, "libswscale.so.6 has no sws_getCachedContext"}),
    [](const ::testing::TestParamInfo<Broken>& i) {
        std::string n = std::string(i.param.soname).substr(3, std::string(i.param.soname).find('.') - 3);
        return n + (i.param.notAnElf ? "NotALibrary" : "WithoutItsFunctions");
    });

} // namespace
