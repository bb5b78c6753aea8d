// Headless runs hear nothing, so they open no sound device and synthesise no sound, while the
// game still asks for its tunes.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

namespace {

TEST(HeadlessSound, OpensNoDeviceAndSynthesisesNothing) {
    char tmpl[] = "/tmp/quiver-e2e-XXXXXX";
    const fs::path dir = mkdtemp(tmpl);
    const fs::path script = dir / "s.txt", dump = dir / "state.json";
    // Long enough for the menu tune to start, and for a match to begin with its sounds.
    std::ofstream(script) << "wait 2\nexpect scene game\nstart campaign\nwait 3\ndump " << dump.string()
                          << "\n";
    const std::string cmd = std::string(QUIVER_BINARY) + " --headless --seed 3 --data-dir " + dir.string() +
                            " --script " + script.string() + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string output;
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) output.append(buf, n);
    const int status = pclose(p);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
    std::ifstream in(dump);
    const nlohmann::json j = nlohmann::json::parse(in);
    EXPECT_EQ(j["audio"]["open"], false);
    EXPECT_EQ(j["audio"]["driver"], "");
    EXPECT_EQ(j["audio"]["clipsSynthesised"], 0);
    fs::remove_all(dir);
}

} // namespace
