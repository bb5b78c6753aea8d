#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "game/content/ContentError.h"
#include "game/services/ServicesFixture.h"
#include "game/services/Toast.h"
#include "game/services/WebPages.h"

using namespace game;
using servicestest::ServicesTest;

namespace {

TEST(WebAddress, OnlyHttpAndHttpsWithAPlainHostAreAccepted) {
    struct Case {
        const char* address;
        const char* host; // null: refused
    } cases[] = {
        {"https://quiver.example/store", "quiver.example"},
        {"HTTP://Www.Example.ORG", "www.example.org"},
        {"https://shop.example.net:8443/q?token=abc#x", "shop.example.net"},
        {"https://user:secret@shop.example.net:8443/q?token=abc#x", nullptr},
        {"https://evil.com\\@good.com/", nullptr},
        {"https://evil.com\\good.com/", nullptr},
        {"https://good.com/path\\x", nullptr},
        {"https://evil.com@good.com/", nullptr},
        {"https://good.com/a@b", "good.com"},
        {"https://g\xc3\xb6od.com/", nullptr},
        {"https://good.com/\x01", nullptr},
        {"http://10.0.0.2:8080", "10.0.0.2"},
        {"file:///etc/passwd", nullptr},
        {"javascript:alert(1)", nullptr},
        {"ftp://example.org/x", nullptr},
        {"//example.org", nullptr},
        {"https://", nullptr},
        {"https:///path", nullptr},
        {"https://exa mple.org", nullptr},
        {"https://example.org/\n--flag", nullptr},
        {"https://ex;ample.org", nullptr},
        {"https://example.org:80a/", nullptr},
        {"https://a..b/", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        WebAddressCheck r = CheckWebAddress(c.address);
        EXPECT_EQ(r.ok, c.host != nullptr) << c.address << ": " << r.why;
        if (c.host) {
            EXPECT_EQ(r.host, c.host) << c.address;
        } else {
            EXPECT_FALSE(r.why.empty()) << c.address;
        }
    }
}

TEST(WebAddress, TheShippedSettingsGiveEveryPageAnHttpsAddress) {
    ServiceSettings s = ServiceSettings::LoadFile(ServiceSettings::DefaultPath());
    for (int i = 0; i < kWebPageCount; ++i) {
        const std::string& a = s.pages[static_cast<size_t>(i)];
        EXPECT_TRUE(CheckWebAddress(a).ok) << WebPageName(static_cast<WebPage>(i)) << ": " << a;
        EXPECT_EQ(a.rfind("https://", 0), 0u) << a;
    }
}

TEST(WebAddress, SettingsErrorsNameTheField) {
    struct Case {
        const char* text;
        const char* field;
    } cases[] = {{R"({"pages": {"store": 3}})", "pages.store"},
                 {R"({"pages": {"facebok": "https://x.example"}})", "pages.facebok"},
                 {R"({"other": 1})", "pages"}};
    for (const Case& c : cases) {
        try {
            ServiceSettings::LoadText(c.text, "settings.json");
            ADD_FAILURE() << c.text << " was accepted";
        } catch (const ContentError& e) {
            EXPECT_EQ(e.field(), c.field) << e.what();
            EXPECT_EQ(e.file(), "settings.json");
        }
    }
    // A page left out is allowed; it has no address.
    ServiceSettings s =
        ServiceSettings::LoadText(R"({"pages": {"store": "https://x.example"}, "more": 1})", "s");
    EXPECT_EQ(s.pages[static_cast<size_t>(WebPage::Store)], "https://x.example");
    EXPECT_EQ(s.pages[static_cast<size_t>(WebPage::Privacy)], "");
}

class WebPages : public ServicesTest {
  protected:
    void TearDown() override {
        unsetenv("QUIVER_FACEBOOK_PAGE");
        unsetenv("QUIVER_STORE_PAGE");
        ServicesTest::TearDown();
    }
    std::string AllLog() const {
        std::string all;
        for (const std::string& l : log) all += l + "\n";
        return all;
    }
};

TEST_F(WebPages, HeadlessPagesAreLoggedByHostAndListedNotOpened) {
    setenv("QUIVER_STORE_PAGE", "https://shop.example.net/q?token=abc", 1);
    // A user before the host is refused, and neither it nor its password is logged.
    setenv("QUIVER_PRIVACY_PAGE", "https://user:secret@shop.example.net/q?token=abc", 1);
    EXPECT_TRUE(OpenWebPage(WebPage::Store));
    EXPECT_TRUE(OpenWebPage(WebPage::Instagram)); // from settings.json
    EXPECT_FALSE(OpenWebPage(WebPage::Privacy));
    unsetenv("QUIVER_PRIVACY_PAGE");
    nlohmann::json opened = Native().Dump()["opened"];
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[0]["page"], "store");
    EXPECT_EQ(opened[0]["host"], "shop.example.net");
    EXPECT_EQ(opened[0]["result"], "headless");
    EXPECT_EQ(opened[1]["host"], "quiver.example");
    EXPECT_EQ(opened[2]["result"], "refused");
    std::string all = AllLog() + opened.dump();
    EXPECT_NE(all.find("shop.example.net"), std::string::npos);
    for (const char* secret : {"secret", "token", "/q", "user"})
        EXPECT_EQ(all.find(secret), std::string::npos) << secret;
}

TEST_F(WebPages, OtherAddressesAndMissingOnesAreRefusedWithALogLine) {
    setenv("QUIVER_FACEBOOK_PAGE", "file:///etc/passwd", 1);
    EXPECT_FALSE(OpenWebPage(WebPage::Facebook));
    nlohmann::json opened = Native().Dump()["opened"];
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0]["result"], "refused");
    EXPECT_TRUE(Logged("page facebook refused: not an http or https address"));
    EXPECT_EQ(AllLog().find("passwd"), std::string::npos);

    // Even in a window nothing is opened for a refused address.
    DesktopNative::config.window = true;
    EXPECT_FALSE(OpenWebPage(WebPage::Facebook));
    EXPECT_EQ(Native().Dump()["opened"][1]["result"], "refused");
}

TEST_F(WebPages, ThePrivacyAndMoreGamesRequestsOpenTheirPages) {
    ZQ::Sdk::showPrivacy();
    ZQ::Sdk::showMoreGame();
    nlohmann::json opened = Native().Dump()["opened"];
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0]["page"], "privacy");
    EXPECT_EQ(opened[1]["page"], "moreGames");
    EXPECT_EQ(Native().Dump()["lastRequest"], "jumpLeisureSubject");
}

// A page that opens nothing visible says so, and one that opens names what it opened: the toast
// for each way a page can go, with the desktop's opener present, missing, or the address refused.
TEST_F(WebPages, EveryPageToldTheToastNamesWhatOpenedOrWhyNot) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("quiver-opener-" + std::to_string(getpid()));
    const fs::path withOpener = dir / "with", without = dir / "without", got = dir / "got";
    fs::create_directories(withOpener);
    fs::create_directories(without);
    {
        // The desktop's opener stands in: it writes down the address it was handed.
        std::ofstream f(withOpener / "xdg-open");
        f << "#!/bin/sh\nprintf '%s' \"$1\" > '" << got.string() << "'\n";
    }
    fs::permissions(withOpener / "xdg-open", fs::perms::owner_all);
    const std::string savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    struct Case {
        const char* name;
        bool window;
        const fs::path* path;
        const char* address;
        const char* result;
        const char* toast; // "" for none
    } cases[] = {
        {"a window with a browser", true, &withOpener, "https://shop.example.net/q?token=abc", "opened",
         "Opened shop.example.net in your browser"},
        {"a window without one", true, &without, "https://shop.example.net/q", "failed",
         "No web browser found to open shop.example.net"},
        {"an address that is not a web page", true, &withOpener, "file:///etc/passwd", "refused",
         "This page has no web address to open"},
        {"headless, refused too", false, &without, "ftp://shop.example.net", "refused",
         "This page has no web address to open"},
        {"headless, nothing opened and nothing to say", false, &without, "https://shop.example.net", "headless",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(got);
        DesktopNative::config.window = c.window;
        setenv("PATH", c.path->c_str(), 1);
        setenv("QUIVER_STORE_PAGE", c.address, 1);
        OpenWebPage(WebPage::Store);
        setenv("PATH", savedPath.c_str(), 1);
        nlohmann::json d = Native().Dump();
        EXPECT_EQ(d["opened"].back()["result"], c.result);
        EXPECT_EQ(d["toast"], c.toast);
        if (std::string(c.result) == "opened") {
            for (int i = 0; i < 200 && !fs::exists(got); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            std::ifstream in(got);
            std::stringstream all;
            all << in.rdbuf();
            EXPECT_EQ(all.str(), c.address) << "the opener was not handed the page";
        }
        Frames(static_cast<int>((Toast::kShown + Toast::kFade) * 60) + 2); // the toast goes
    }
    fs::remove_all(dir);
}

} // namespace
