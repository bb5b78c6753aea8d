/*
 * Checks the boss of the campaign on two levels: the formulas for its odds and for kill gold
 * against tables of worked values, and its behaviour in a booted match. The formula tests call
 * static functions and need no scene. The match tests go through CallBoss, which stores the level,
 * boots, enters the campaign, fills the experience and waits for the landing. They then act on the
 * boss, let time run with Frames or Seconds, and read the result from the match, the interface and
 * the saved values.
 */
#include "engine/draw/ParticleSystem.h"
#include "engine/draw/Renderer.h"
#include <gtest/gtest.h>

#include "game/content/FighterTemplate.h"
#include "game/match/BossController.h"
#include "game/match/MatchFixture.h"

using namespace game;
using engine::PlayerPrefs;
using GPV = GamePlayVariable;

namespace {

TEST(BossOdds, ThresholdShieldAndTeleportTermsByLevel) {
    struct Case {
        int level;
        float wait;
        int threshold;
        float shield, teleport;
    } cases[] = {
        {10, 0.5f, 25, 0, 0},      {11, 1, 25, 2, 0},         {19, 1, 25, 3, 0},          {20, 1, 20, 4, 0},
        {35, 1, 27, 7, 5},         {36, 1, 28, 6.44f, 5},     {40, 0.5f, 30, 3.3f, 2.5f}, {50, 1, 35, 7, 5},
        {51, 1, 35, 7.04f, 15.2f}, {180, 0.2f, 85, 2.44f, 6}, {400, 1, 85, 20, 30},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BossController::ShotThreshold(c.level), c.threshold) << c.level;
        EXPECT_NEAR(BossController::ShieldTerm(c.level, c.wait), c.shield, 1e-4f) << c.level;
        EXPECT_NEAR(BossController::TeleportTerm(c.level, c.wait), c.teleport, 1e-4f) << c.level;
    }
}

// A head kill triples the base. The rows fit factors of 1.2, 1.3 and 1.5 with the fraction
// dropped: 3 * 3 * 1.3 = 11.7 pays 11. The flags add up, so each higher tier is called with the
// lower ones set too.
TEST(BossOdds, GoldForAKillByTier) {
    struct Case {
        int base;
        bool head;
        int none, vip, pro, master;
    } cases[] = {
        {3, true, 9, 10, 11, 13}, {4, true, 12, 14, 15, 18}, {3, false, 3, 3, 3, 4}, {4, false, 4, 4, 5, 6}};
    for (const Case& c : cases) {
        EXPECT_EQ(BossController::GoldForKill(c.base, c.head, 0, 0, 0), c.none);
        EXPECT_EQ(BossController::GoldForKill(c.base, c.head, 1, 0, 0), c.vip);
        EXPECT_EQ(BossController::GoldForKill(c.base, c.head, 1, 1, 0), c.pro);
        EXPECT_EQ(BossController::GoldForKill(c.base, c.head, 1, 1, 1), c.master);
    }
}

class Boss : public matchtest::MatchTest {
  protected:
    // Returns the boss after its landing, or null if none came, so callers assert on it before
    // use. The level must be stored before Boot for the match to start with it.
    BossController* CallBoss(int level) {
        PlayerPrefs::SetInt(GPV::level, level);
        Boot();
        engine::Random::ForceInts({99, 99}); // no barrier, no moving match
        UI().PressedModeCampainBtnMainPanel();
        Frames(1);
        // NextEnemyOrBoss has to find the experience full, or the next one in would be an ordinary
        // enemy.
        GC().exp = static_cast<int>(M().expEnough);
        M().NextEnemyOrBoss(false);
        Seconds(1.6f); // the entrance and its landing
        for (engine::Transform* c : M().characterTF->children())
            if (auto* b = c->gameObject()->GetComponent<BossController>()) return b;
        return nullptr;
    }
};

TEST_F(Boss, EntersScaledToTheLevelAndFacesThePlayer) {
    BossController* b = CallBoss(40);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->hp, M().hpBoss);
    // The fixed number guards the scaling itself; the comparison above would still hold if both
    // values were wrong alike.
    EXPECT_EQ(b->hp, 167);
    EXPECT_FLOAT_EQ(b->damage, M().damageBoss);
    EXPECT_EQ(b->dirFire, DirectionFire::Left);
    EXPECT_FALSE(b->isJump);
    EXPECT_EQ(b->healthBar, UI().healthBarModeCampainPanel);
    EXPECT_GT(b->bodyRoot()->position().x, 0);
    EXPECT_LT(b->bodyRoot()->position().x, GC().width);
}

TEST_F(Boss, ATeleportFromTheMiddleRowGoesUpOrDownNeverStays) {
    BossController* b = CallBoss(40);
    ASSERT_NE(b, nullptr);
    const FighterTemplate& e = *M().enemyPrefab;
    // From the middle row only two rows are left: draw 0 must lead to row 0 and draw 1 to row 2.
    for (int draw : {0, 1}) {
        // Set again on each pass, since the first teleport leaves the boss in row 0.
        b->idPostion = 1;
        engine::Random::ForceInts({draw});
        // Taken before the teleport, because the effect must appear where the boss vanished and
        // not where it lands.
        engine::Vec3 from = b->bodyRoot()->position();
        M().BossTeleport(b);
        EXPECT_FALSE(b->gameObject()->activeSelf());
        Frames(2);
        engine::GameObject* fx = nullptr;
        for (engine::Transform* c : M().poolTF->children())
            if (c->gameObject()->name == "effectTeleport") fx = c->gameObject();
        ASSERT_NE(fx, nullptr) << "the vanishing boss shows no effect";
        EXPECT_TRUE(fx->activeInHierarchy());
        EXPECT_NEAR(fx->transform()->position().x, from.x, 1e-3f);
        std::vector<engine::ParticleSystem*> systems;
        fx->GetComponentsInChildren<engine::ParticleSystem>(systems);
        int live = 0;
        for (auto* ps : systems) live += ps->particleCount();
        // The particles are summed over all systems of the effect, so a single one may be empty as
        // long as the total is above 20.
        EXPECT_GT(live, 20) << "draw " << draw << " systems " << systems.size();
        // One picture is enough, so only the first pass writes it, to a shots folder beside the
        // binary.
        if (draw == 0) {
            Frames(6);
            auto r = engine::Renderer::CreateOffscreen(1280, 720);
            engine::RenderWorld(*world, *r);
            std::filesystem::path dir = std::filesystem::path(QUIVER_BINARY).parent_path() / "shots";
            std::filesystem::create_directories(dir);
            std::string err;
            EXPECT_TRUE(r->Capture().SavePng(dir / "boss_teleport.png", &err)) << err;
        }
        Seconds(0.6f);
        ASSERT_TRUE(b->gameObject()->activeSelf());
        int row = draw == 0 ? 0 : 2;
        EXPECT_EQ(b->idPostion, row);
        EXPECT_FLOAT_EQ(b->transform()->position().y, e.postionEnemys[static_cast<size_t>(row)].minXAndY.y);
        float x = b->transform()->position().x;
        // The height comes from the row landed in, but the sideways range is that of row 2 for
        // both draws.
        EXPECT_GE(x, e.postionEnemys[2].minXAndY.x);
        EXPECT_LE(x, e.postionEnemys[2].maxXAndY.x);
        EXPECT_FALSE(b->checkTeleport->activeSelf());
    }
}

TEST_F(Boss, AHeadKillPaysAndWinsTheLevelThreeSecondsLater) {
    BossController* b = CallBoss(7);
    ASSERT_NE(b, nullptr);
    int heads = PlayerPrefs::GetInt(GPV::headshotCount);
    int score = GC().score;
    b->GetHit(1000, "Head", nullptr, nullptr, 0);
    EXPECT_TRUE(M().isEndGame);
    EXPECT_EQ(PlayerPrefs::GetInt(GPV::headshotCount), heads + 1);
    EXPECT_EQ(GC().score, score + 70);
    // The two waits bracket the three seconds: at 2.9 the level is still 7, at 3.1 it is 8.
    Seconds(2.9f);
    EXPECT_EQ(PlayerPrefs::GetInt(GPV::level), 7);
    Seconds(0.2f);
    EXPECT_EQ(PlayerPrefs::GetInt(GPV::level), 8);
    EXPECT_TRUE(UI().endWinModeCampainPanel->activeSelf());
    EXPECT_EQ(M().characterTF->childCount(), 0);
}

} // namespace
