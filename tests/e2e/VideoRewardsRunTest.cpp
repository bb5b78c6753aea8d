// The video rewards through the real binary, headless, driven by a script with each answer of the
// rewarded video (`ads succeed|close|error`): a chest, a coin pack, an item bundle and the starter
// pack, tapped as a player taps them; the saved file afterwards holds their rewards once, or none.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "e2e/QuiverProcess.h"

namespace fs = std::filesystem;

namespace {

TEST(VideoRewardsRun, EachAnswerPaysOnceOrNothingInTheSavedFile) {
    struct Case {
        const char* ads;
        bool pays;
    } const cases[] = {{"succeed", true}, {"close", false}, {"error", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ads);
        char tmpl[] = "/tmp/quiver-videos-XXXXXX";
        fs::path dir = mkdtemp(tmpl);
        const std::string P = "UIManager/";
        std::ofstream(dir / "run.txt") << "ads " << c.ads << "\n"
                                       << "tap " << P << "mainPanel/watchAdsBonusIcon\n"
                                       << "tap " << P << "watchAdsBonusPanel/card/watchBtn\n"
                                       << "frames 10\n"
                                       << (c.pays ? "tap " + P + "getVideoRewardPanel/card/noThanksBtn\n" : "")
                                       << "tap " << P << "watchAdsBonusPanel/card/backBtn\n"
                                       << "tap " << P << "mainPanel/coinStoreBtn\n"
                                       << "tap " << P << "coinStorePanel/card/scrollCoinCoinStore/pack2/buyBtn\n"
                                       << "frames 10\n"
                                       << "tap " << P << "coinStorePanel/card/itemTabBtn\n"
                                       << "tap " << P << "coinStorePanel/card/scrollItemCoinStore/bundle1/buyBtn\n"
                                       << "frames 10\n"
                                       << "tap " << P << "coinStorePanel/card/backBtn\n"
                                       << "tap " << P << "mainPanel/iconStarterPack\n"
                                       << "tap " << P << "starterPackPanel/card/buyNowBtn\n"
                                       << "frames 60\n";
        std::string out;
        ASSERT_EQ(quiver_process::RunQuiver("--headless --offline --seed 5 --today 2026-12-22 --data-dir '" +
                                                (dir / "data").string() + "' --script '" + (dir / "run.txt").string() +
                                                "'",
                                            out),
                  0)
            << out;
        const auto rows = quiver_process::SavedValues(dir / "data");
        // An absent key reads as 0, as the game reads it.
        auto saved = [&rows](const char* key) {
            auto it = rows.find(key);
            return it == rows.end() ? std::string("0") : it->second;
        };
        // Chest 1 (35 gold, a heal), pack 3 (4500), the shield bundle (15), the starter pack (1000
        // gold, 10 heals, 10 shields, bow 31).
        EXPECT_EQ(saved("Gold"), c.pays ? "5535" : "0");
        EXPECT_EQ(saved("Heal"), c.pays ? "12" : "1");
        EXPECT_EQ(saved("Shield"), c.pays ? "26" : "1");
        EXPECT_EQ(saved("CountWatchAdsBonus"), c.pays ? "1" : "0");
        EXPECT_EQ(saved("IsStarterPack"), c.pays ? "1" : "0");
        EXPECT_EQ(saved("WatchAds"), c.pays ? "1" : "0");
        const std::string bows = saved("BowUnlocked");
        EXPECT_EQ(bows.find("31") != std::string::npos, c.pays) << bows;
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
}

} // namespace
