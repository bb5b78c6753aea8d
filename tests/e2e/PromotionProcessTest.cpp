// The real binary against a configuration server the test runs: --offline sends nothing, and a
// server that never answers holds up neither start-up nor exit.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "e2e/QuiverProcess.h"
#include "engine/net/TestHttpServer.h"

namespace {

std::string Env(const testhttp::Server& server, const std::filesystem::path& cache) {
    return "QUIVER_CONFIG_URL=" + server.Url("/config.json") + " XDG_CACHE_HOME=" + cache.string() + " " +
           QUIVER_BINARY;
}

TEST(PromotionProcess, OfflineSendsNothingAndASilentServerDoesNotDelayExit) {
    testhttp::Server server;
    testhttp::Answer silent;
    silent.silent = true;
    server.Set("/config.json", silent);
    auto dir = std::filesystem::temp_directory_path() / ("quiver-promo-e2e-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string args = " --headless --frames 30 --data-dir " + (dir / "data").string() + " 2>&1";

    FILE* p = ::popen((Env(server, dir) + " --offline" + args).c_str(), "r");
    ASSERT_TRUE(p);
    char buf[4096];
    while (std::fread(buf, 1, sizeof buf, p) > 0) {
    }
    EXPECT_EQ(::pclose(p), 0);
    EXPECT_EQ(server.TotalRequests(), 0);

    // The request is in flight when the frames run out; the process ends without waiting for its
    // ten-second limit.
    auto t0 = std::chrono::steady_clock::now();
    p = ::popen((Env(server, dir) + args).c_str(), "r");
    ASSERT_TRUE(p);
    while (std::fread(buf, 1, sizeof buf, p) > 0) {
    }
    EXPECT_EQ(::pclose(p), 0);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    EXPECT_LT(seconds, 5.0) << "exit waited for the silent server";
    std::filesystem::remove_all(dir);
}

} // namespace
