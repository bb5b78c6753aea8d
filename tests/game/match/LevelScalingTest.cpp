/*
 * Checks the numbers that make a campaign level harder: the score target, enemy and boss health,
 * and boss damage. One table runs whole levels through LevelScaling::For, and the later tests call
 * the single rules directly to pin their rounding and limits. The rules change shape after level
 * 100, so levels on both sides of that border are covered.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/match/Manager.h"

using game::LevelScaling;

namespace {

// The boss's damage worked out in double precision, as a reference for the single-precision rule.
double DamageReference(int level) {
    // The two branches meet at level 100, where the power rule also gives about 9.262; from there
    // each level adds 0.05, so level 110 gives about 9.76.
    if (level <= 100) return 3 + 0.05 * std::pow(1.05, level - 1);
    return 9.261936 + (level - 100) * 0.05;
}

TEST(LevelScaling, TablesAtChosenLevels) {
    struct Case {
        int level;
        float expEnough, hpEnemy, hpBoss;
    } cases[] = {
        {1, 5, 6, 50},          {2, 5, 6, 53},          {20, 13, 6, 107},      {29, 15, 6, 134},
        {30, 16, 6, 137},       {31, 16, 9, 140},       {36, 16, 9, 155},      {37, 16, 10, 158},
        {39, 16, 10, 164},      {40, 17, 10, 167},      {45, 17, 10, 182},     {46, 17, 11, 185},
        {56, 18, 11, 215},      {57, 18, 12, 218},      {73, 20, 12, 266},     {74, 20, 13, 269},
        {100, 23, 13, 347},     {101, 23, 13.15f, 350}, {110, 24, 14.5f, 377}, {134, 26, 18.1f, 449},
        {135, 26, 18.25f, 450}, {150, 28, 20.5f, 450},
    };
    for (const Case& c : cases) {
        LevelScaling s = LevelScaling::For(5, 50, c.level);
        EXPECT_EQ(s.expEnough, c.expEnough) << "level " << c.level;
        // Above level 100 enemy health has fractions such as 13.15 that a float cannot hold
        // exactly, so this one is compared with a tolerance.
        EXPECT_FLOAT_EQ(s.hpEnemy, c.hpEnemy) << "level " << c.level;
        EXPECT_EQ(s.hpBoss, c.hpBoss) << "level " << c.level;
        EXPECT_NEAR(s.damageBoss, DamageReference(c.level), 1e-3) << "level " << c.level;
    }
    EXPECT_NEAR(LevelScaling::DamageBoss(1), 3.05f, 1e-6f);
    EXPECT_NEAR(LevelScaling::DamageBoss(30), 3.21f, 0.01f);
    EXPECT_NEAR(LevelScaling::DamageBoss(100), 9.26f, 0.01f);
    EXPECT_NEAR(LevelScaling::DamageBoss(110), 9.76f, 0.01f);
}

TEST(LevelScaling, RoundingSendsHalvesToTheEvenNeighbour) {
    // A start target of 2.5 (or 3.5) reaches the rounding unclamped at level 1.
    EXPECT_EQ(LevelScaling::ExpEnough(2.5f, 1), 2.0f);
    // The pair is needed: cutting off the fraction would also turn 2.5 into 2, but it would turn
    // 3.5 into 3.
    EXPECT_EQ(LevelScaling::ExpEnough(3.5f, 1), 4.0f);
    // Level 100 rounds 12.98098... computed in single precision; the rule from 101 continues from 13.
    EXPECT_EQ(LevelScaling::HpEnemy(100), 13.0f);
    EXPECT_NEAR(LevelScaling::HpEnemy(101) - LevelScaling::HpEnemy(100), 0.15f, 1e-5f);
}

TEST(LevelScaling, BossHealthIsTruncatedAndClampedToItsStart) {
    EXPECT_EQ(LevelScaling::HpBoss(40.7f, 1), 40.0f); // start + 3 - 3, truncated
    // 40.7 + 6 - 3 = 43.7, cut to 43.
    EXPECT_EQ(LevelScaling::HpBoss(40.7f, 2), 43.0f);
    EXPECT_EQ(LevelScaling::HpBoss(50, 0), 50.0f); // never below the start
    // 50 + 3000 - 3 is far over the cap of 450.
    EXPECT_EQ(LevelScaling::HpBoss(50, 1000), 450.0f);
}

} // namespace
