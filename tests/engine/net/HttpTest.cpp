/*
 * Drives the engine's HTTP client against a loopback server and checks how it accepts, refuses,
 * times out and shuts down; two further tests cover host parsing and image headers. Each server
 * test sets its paths first, then asks for them through the HttpClient service of a World. Fetch
 * turns the callback style into a plain call by running frames until the result arrives. The
 * shutdown test calls Get directly instead, because there the callback must not run.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/World.h"
#include "engine/net/Http.h"
#include "engine/net/ImageDecode.h"
#include "engine/net/TestHttpServer.h"

namespace {

using testhttp::Answer;

// Runs frames until the request's callback has run (or a few seconds have passed).
engine::HttpResult Fetch(engine::World& w, const std::string& url, engine::HttpLimits limits = {}) {
    engine::HttpResult got;
    bool done = false;
    engine::HttpRequest r;
    r.url = url;
    r.limits = limits;
    // Writes to this function's locals without a lock, which relies on the callback running on
    // this thread during the frames below.
    r.done = [&](engine::HttpResult& res) {
        got = res;
        done = true;
    };
    w.Service<engine::HttpClient>().Get(std::move(r));
    // Bounded at 5000 rounds of at least 1 ms, so a lost answer fails the test after some five
    // seconds instead of hanging it.
    for (int i = 0; i < 5000 && !done; ++i) {
        w.Frame(engine::kTicksPerSecond / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // EXPECT rather than ASSERT, since ASSERT can't be used in a function that returns a value.
    EXPECT_TRUE(done) << "no answer";
    return got;
}

TEST(Http, AnswersAreHeldToStatusSizeAndRedirectRules) {
    testhttp::Server server;
    server.Set("/ok", {200, "hello"});
    server.Set("/missing", {404, "gone"});
    server.Set("/big", {200, std::string(2000, 'x')});
    server.Set("/toFile", {302, "", "Location: file:///etc/passwd\r\n"});
    server.Set("/toOk", {302, "", "Location: " + server.Url("/ok") + "\r\n"});
    // /loop0 leads through /loop4 to /loop5, which is not set and would answer 404. The case
    // expects "redirects" as the reason, so the client must give up before it has followed all
    // five.
    for (int i = 0; i < 5; ++i)
        server.Set("/loop" + std::to_string(i), {302, "", "Location: " + server.Url("/loop" + std::to_string(i + 1)) + "\r\n"});
    struct Case {
        const char* path;
        size_t limit;
        bool ok;
        // Null means that success is enough and the body is not compared, as for the 2000-byte
        // answer. That answer passes with a limit of exactly 2000, so the limit is inclusive.
        const char* body;  // when ok
        const char* error; // part of the reason otherwise
    } cases[] = {
        {"/ok", 1000, true, "hello", ""},
        {"/missing", 1000, false, "", "HTTP status 404"},
        {"/big", 1000, false, "", "larger than"},
        {"/big", 2000, true, nullptr, ""},
        {"/toFile", 1000, false, "", "not http or https"},
        {"/toOk", 1000, true, "hello", ""},
        {"/loop0", 1000, false, "", "redirects"},
    };
    engine::World w;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " limit " + std::to_string(c.limit));
        engine::HttpLimits limits;
        limits.maxBytes = c.limit;
        engine::HttpResult r = Fetch(w, server.Url(c.path), limits);
        EXPECT_EQ(r.ok, c.ok) << r.error;
        if (c.ok && c.body) {
            EXPECT_EQ(r.body, c.body);
        }
        if (!c.ok) {
            EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
            EXPECT_TRUE(r.body.empty());
            EXPECT_EQ(r.error.find("127.0.0.1"), std::string::npos) << "the reason names no address";
        }
        // Checked for refused requests too: the host is reported in its own field even when the
        // reason leaves it out.
        EXPECT_EQ(r.host, "127.0.0.1");
    }
}

TEST(Http, ASilentServerTimesOutAndClosingDoesNotWaitForIt) {
    testhttp::Server server;
    Answer silent;
    silent.silent = true;
    server.Set("/silent", silent);
    {
        engine::World w;
        engine::HttpLimits quick;
        // Far below the five seconds or so that Fetch waits, so the client's own limit ends the
        // request first.
        quick.totalMs = 300;
        engine::HttpResult r = Fetch(w, server.Url("/silent"), quick);
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.error.find("no answer in time"), std::string::npos) << r.error;
    }
    engine::World w;
    auto& http = w.Service<engine::HttpClient>();
    bool called = false;
    http.Get({server.Url("/silent"), {}, nullptr, [&](engine::HttpResult&) { called = true; }});
    // Shutdown has to meet a request in flight, so wait until the server has counted it. The count
    // is 2 because the timed-out request was the first. No frames run here, so the request must
    // get this far without them.
    for (int i = 0; i < 200 && server.Requests("/silent") < 2; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_EQ(server.Requests("/silent"), 2) << "the request reached the server";
    http.Shutdown();
    EXPECT_FALSE(called);
    // The 10-second limit was not waited for.
    EXPECT_LT(http.lastShutdownMs(), 1000.0);
}

TEST(Http, HostsAreReadWithoutUserPortOrCase) {
    EXPECT_EQ(engine::HostOf("https://user:pw@Example.COM:8080/x?y"), "example.com");
    EXPECT_EQ(engine::HostOf("http://127.0.0.1:5/a"), "127.0.0.1");
    EXPECT_EQ(engine::HostOf(""), "");
}

// The length 24 is given explicitly because the header contains zero bytes, where a plain C string
// would end.
TEST(ImageDecode, TheHeaderSizeIsCheckedBeforeAnyPixelIsDecoded) {
    // A PNG header claiming 4096 x 16 with nothing behind it: refused for its size, not its body.
    std::string png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\x10\0\0\0\0\x10", 24);
    std::string why;
    auto h = engine::ReadImageHeader(png);
    ASSERT_TRUE(h);
    EXPECT_EQ(h->width, 4096);
    // The width of 4096 is over the limit of 2048 while the height of 16 is not, so one side too
    // long is enough to refuse.
    EXPECT_FALSE(engine::DecodeImage(png, 2048, &why));
    EXPECT_NE(why.find("4096x16"), std::string::npos) << why;
    EXPECT_FALSE(engine::DecodeImage("GIF", 2048, &why));
    EXPECT_FALSE(engine::DecodeImage("<html>", 2048, &why));
    // Reads the reason left by the last call; the earlier reason in the same string must have been
    // replaced.
    EXPECT_NE(why.find("not a PNG"), std::string::npos);
}

} // namespace
