#include <fstream>

#include "engine/draw/Renderer.h"
#include "game/match/ReviveController.h"
#include "game/services/PromoCache.h"
#include "game/services/PromotionFixture.h"

using promotest::PromotionTest;

namespace {

const char* const kIcons[] = {"sprIconMainPanel", "sprIconWinGame", "sprIconLoseGame", "sprIconRevive"};

// Every panel that shows the promotion, opened as the game opens it.
void OpenPanels(game::UIManager& ui) {
    ui.OnHome();
    ui.OnWinGameModeCampain(false);
    ui.OnLoseGameModeCampain();
    game::ReviveController::instance->OnStart();
}

TEST_F(PromotionTest, OnWithEveryMemberTheIconsBannerAndVideoShow) {
    ServePictures();
    ServeDocument(FullDocument().dump());
    server.Set("/clip.avi", {404, ""});
    BootWithServer();
    Settle();
    OpenPanels(UI());
    for (const char* icon : kIcons) EXPECT_TRUE(Shown(icon)) << icon;
    EXPECT_TRUE(Shown("sprBannerLoseGame"));
    nlohmann::json c = Promo()["controller"];
    EXPECT_EQ(c["source"], "server");
    EXPECT_EQ(c["appIcon"]["width"], 64);
    EXPECT_EQ(c["appBanner"]["width"], 300);
    // Pressing the icon opens the quick link (headless: noted, by host only).
    UI().PressedMoreGameMainPanel();
    nlohmann::json opened = engine::Automation::Snapshot()["native"]["opened"];
    ASSERT_FALSE(opened.empty());
    EXPECT_EQ(opened.back()["page"], "promotion");
    EXPECT_EQ(opened.back()["host"], "promo.example");
    // The video was asked for; its 404 closed the overlay with one line.
    EXPECT_EQ(server.Requests("/clip.avi"), 1);
    EXPECT_EQ(Promo()["manager"]["video"]["overlay"], false);
    EXPECT_EQ(Logged("promotional video cannot be played"), 1);
}

TEST_F(PromotionTest, EachMemberMissingInTurnCountsAsAbsent) {
    struct Case {
        const char* missing;
        bool icons, banner, video;
    } cases[] = {
        {"", true, true, true},
        {"iconUrl", false, true, true},
        {"bannerUrl", true, false, true},
        {"videoUrl", true, true, false},
        {"androidApp", true, true, true},
        {"iosApp", true, true, true},
        {"startShowVideo", true, true, false},
        {"menuShowIcon", false, true, true},
        {"settingShowBanner", true, false, true},
        {"endgameShow", true, true, true},
        {"enableCrossPromotion", false, false, false},
        {"quickLink", true, true, true},
    };
    ServePictures();
    server.Set("/clip.avi", {200, "not a video"});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("without ") + c.missing);
        nlohmann::json doc = FullDocument();
        if (*c.missing) doc.erase(c.missing);
        ServeDocument(doc.dump());
        std::filesystem::remove_all(cacheHome / "quiver");
        int videoAsked = server.Requests("/clip.avi");
        BootWithServer();
        Settle();
        OpenPanels(UI());
        for (const char* icon : kIcons) EXPECT_EQ(Shown(icon), c.icons) << icon;
        EXPECT_EQ(Shown("sprBannerLoseGame"), c.banner);
        EXPECT_EQ(server.Requests("/clip.avi") - videoAsked, c.video ? 1 : 0);
        int before = static_cast<int>(engine::Automation::Snapshot()["native"]["opened"].size());
        UI().PressedMoreGameMainPanel();
        int after = static_cast<int>(engine::Automation::Snapshot()["native"]["opened"].size());
        EXPECT_EQ(after - before, std::string(c.missing) == "quickLink" ? 0 : 1);
        Close();
    }
}

TEST_F(PromotionTest, OffWithEveryOtherMemberSetShowsNothing) {
    ServePictures();
    nlohmann::json doc = FullDocument();
    doc["enableCrossPromotion"] = 0;
    ServeDocument(doc.dump());
    BootWithServer();
    Settle();
    OpenPanels(UI());
    for (const char* icon : kIcons) EXPECT_FALSE(Shown(icon)) << icon;
    EXPECT_FALSE(Shown("sprBannerLoseGame"));
    EXPECT_EQ(Promo()["manager"]["video"]["overlay"], false);
    EXPECT_EQ(server.Requests("/clip.avi"), 0);
}

TEST_F(PromotionTest, AnIconStillDownloadingIsHiddenThenShownAtTheNextOpening) {
    testhttp::Answer slow{200, promotest::Png(64, 64)};
    slow.held = true;
    server.Set("/icon.png", slow);
    nlohmann::json doc = FullDocument();
    doc["startShowVideo"] = 0;
    ServeDocument(doc.dump());
    BootWithServer();
    for (int i = 0; i < 3000 && server.Requests("/icon.png") == 0; ++i) {
        Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(server.Requests("/icon.png"), 1);
    UI().OnHome();
    EXPECT_FALSE(Shown("sprIconMainPanel")) << "hidden while it downloads";
    EXPECT_EQ(Logged("No Icon"), 1);
    server.Release();
    Settle();
    EXPECT_FALSE(Shown("sprIconMainPanel")) << "the open panel is not changed under the player";
    UI().OnHome();
    EXPECT_TRUE(Shown("sprIconMainPanel"));
}

TEST_F(PromotionTest, AnEmptyVideoAddressKeepsTheOverlayHidden) {
    ServePictures();
    nlohmann::json doc = FullDocument();
    doc["videoUrl"] = "";
    ServeDocument(doc.dump());
    BootWithServer();
    Settle();
    EXPECT_EQ(Promo()["manager"]["video"]["overlay"], false);
    EXPECT_EQ(Logged("No Video"), 1);
}

TEST_F(PromotionTest, FailedFetchesLeaveThePromotionOffWithOneLogLine) {
    struct Case {
        const char* name;
        testhttp::Answer answer;
        const char* why;
    } cases[] = {
        {"broken JSON", {200, "{\"enableCrossPromotion\": 1, \"iconUrl\": "}, "not a JSON object"},
        {"not an object", {200, "[1, 2, 3]"}, "not a JSON object"},
        {"404", {404, "{\"enableCrossPromotion\": 1}"}, "HTTP status 404"},
        {"past 256 KiB", {200, "{\"enableCrossPromotion\": 1, \"x\": \"" + std::string(300 << 10, 'a') + "\"}"},
         "larger than 256 KiB"},
        {"redirect to file:", {302, "", "Location: file:///etc/hostname\r\n"}, "not http or https"},
    };
    ServePictures();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.Set("/config.json", c.answer);
        log.clear();
        BootWithServer();
        Settle();
        OpenPanels(UI());
        EXPECT_EQ(Promo()["config"]["state"], "failed");
        EXPECT_EQ(Promo()["controller"]["EnableCrossPromotion"], false);
        for (const char* icon : kIcons) EXPECT_FALSE(Shown(icon)) << icon;
        EXPECT_FALSE(Shown("sprBannerLoseGame"));
        EXPECT_EQ(Logged("remote configuration from 127.0.0.1 failed"), 1);
        EXPECT_EQ(Logged(c.why), 1);
        EXPECT_EQ(Logged("/config.json"), 0) << "addresses are logged by host only";
        EXPECT_FALSE(std::filesystem::exists(game::promocache::DocumentPath())) << "nothing bad is cached";
        Close();
    }
}

TEST_F(PromotionTest, PicturesAndVideoPastTheirLimitsAreRefused) {
    nlohmann::json doc = FullDocument();
    ServeDocument(doc.dump());
    server.Set("/icon.png", {200, std::string((2u << 20) + 1, 'x')});
    server.Set("/banner.png", {200, promotest::Png(2049, 8)});
    server.Set("/clip.avi", {200, std::string((32u << 20) + 1, 'v')});
    BootWithServer();
    Settle();
    OpenPanels(UI());
    EXPECT_FALSE(Shown("sprIconLoseGame"));
    EXPECT_FALSE(Shown("sprBannerLoseGame"));
    EXPECT_EQ(Logged("promotion icon from 127.0.0.1: the answer is larger than 2048 KiB"), 1);
    EXPECT_EQ(Logged("2049x8 (at most 2048 a side)"), 1);
    EXPECT_EQ(Logged("the answer is larger than 32768 KiB"), 1);
    EXPECT_EQ(Promo()["manager"]["video"]["overlay"], false);
}

TEST_F(PromotionTest, ASilentServerDoesNotHoldUpStartOrExit) {
    testhttp::Answer silent;
    silent.silent = true;
    server.Set("/config.json", silent);
    BootWithServer(); // the game scene is up while the request waits
    for (int i = 0; i < 3000 && server.Requests("/config.json") == 0; ++i) {
        Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    Frames(60);
    EXPECT_EQ(Promo()["config"]["state"], "fetching");
    EXPECT_TRUE(UI().mainPanel->activeSelf());
    ASSERT_EQ(server.Requests("/config.json"), 1);
    auto& http = world->Service<engine::HttpClient>();
    http.Shutdown(); // what closing the game does
    EXPECT_LT(http.lastShutdownMs(), 1000.0) << "waited for the request's own time limit";
}

TEST_F(PromotionTest, OnlyPlainHttpQuickLinksAreOpened) {
    ServePictures();
    for (const char* link : {"javascript:alert(1)", "file:///etc/passwd", "intent://x#Intent;end", "https://ok.example/p"}) {
        SCOPED_TRACE(link);
        nlohmann::json doc = FullDocument();
        doc["quickLink"] = link;
        doc["startShowVideo"] = 0;
        ServeDocument(doc.dump());
        std::filesystem::remove_all(cacheHome / "quiver");
        BootWithServer();
        Settle();
        game::CrossPromotionManager::instance->clickCrossPromotionGame();
        nlohmann::json opened = engine::Automation::Snapshot()["native"]["opened"];
        ASSERT_FALSE(opened.empty());
        bool plain = std::string(link).rfind("https://", 0) == 0;
        EXPECT_EQ(opened.back()["result"], plain ? "headless" : "refused");
        Close();
    }
}

TEST_F(PromotionTest, TheCachedDocumentAndPicturesServeWhenTheServerIsDown) {
    ServePictures();
    nlohmann::json doc = FullDocument();
    doc["startShowVideo"] = 0;
    ServeDocument(doc.dump());
    BootWithServer();
    Settle();
    Close();
    ASSERT_TRUE(std::filesystem::exists(game::promocache::DocumentPath()));

    server.Set("/config.json", {500, ""});
    server.Set("/icon.png", {500, ""});
    server.Set("/banner.png", {500, ""});
    BootWithServer();
    Settle();
    OpenPanels(UI());
    EXPECT_EQ(Promo()["controller"]["source"], "cache");
    EXPECT_EQ(Promo()["config"]["state"], "failed");
    EXPECT_TRUE(Shown("sprIconLoseGame"));
    EXPECT_TRUE(Shown("sprBannerLoseGame"));
}

TEST_F(PromotionTest, ADamagedCacheIsIgnoredAndReplaced) {
    ServePictures();
    nlohmann::json doc = FullDocument();
    doc["startShowVideo"] = 0;
    ServeDocument(doc.dump());
    std::filesystem::create_directories(cacheHome / "quiver");
    std::ofstream(game::promocache::DocumentPath()) << "{\"enableCrossPromotion\": 1, garbage";
    std::ofstream(game::promocache::PathFor(server.Url("/icon.png"), "img")) << "not a picture";
    server.Set("/icon.png", {503, ""});
    BootWithServer();
    Settle();
    EXPECT_EQ(Logged("the cached document is damaged; ignored"), 1);
    EXPECT_EQ(Logged("the cached picture is damaged; ignored"), 1);
    EXPECT_EQ(Promo()["controller"]["source"], "server");
    auto cached = game::promocache::Read(game::promocache::DocumentPath(), 1 << 20);
    ASSERT_TRUE(cached);
    EXPECT_EQ(*cached, doc.dump()) << "replaced by the good document";
    EXPECT_FALSE(std::filesystem::exists(game::promocache::PathFor(server.Url("/icon.png"), "img")));
}

TEST_F(PromotionTest, NothingIsFetchedHeadlessWithoutAnAddressOrOffline) {
    ServeDocument(FullDocument().dump());
    ::unsetenv("QUIVER_CONFIG_URL");
    Boot(); // settings.json names an address; headless it is not used
    Frames(10);
    EXPECT_EQ(Promo()["config"]["state"], "off");
    Close();
    game::DesktopNative::config.offline = true;
    BootWithServer();
    Frames(10);
    EXPECT_EQ(Promo()["config"]["state"], "off");
    EXPECT_EQ(server.TotalRequests(), 0);
    EXPECT_EQ(engine::Automation::Snapshot()["native"]["push"]["started"], true);
}

} // namespace
