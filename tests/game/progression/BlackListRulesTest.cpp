// The black list's rules without a panel: which bosses a range holds, and the prize wheel's stops
// and steps over many seeded spins.
#include <gtest/gtest.h>

#include <array>
#include <set>

#include "engine/core/Random.h"
#include "game/content/GameContent.h"
#include "game/progression/BlackList.h"

using namespace game;

namespace {

const BowFamilies& Families() { return GameContent::Get().bows.families(); }

// The first list is taken by value, so joining does not alter the catalogue. The order counts,
// since the draw picks by index.
std::vector<int> Joined(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The levels stand on both sides of each change, such as 9 and 10 for the length or 17 and 18 for
// the family.
TEST(BlackListDraw, TheLevelSetsTheLengthAndTheBowFamily) {
    const BowFamilies& f = Families();
    struct Case {
        int level, n;
        std::vector<int> family;
    } const cases[] = {
        {1, 3, f.bow1},           {9, 3, f.bow1},          {10, 4, f.bow1},
        {17, 4, f.bow1},          {18, 4, f.bow2Discrete}, {21, 4, f.bow2Discrete},
        {22, 5, f.bow2Discrete},  {35, 5, f.bow2Discrete}, {36, 5, Joined(f.bow2Together, f.bow3Discrete)},
        {53, 5, Joined(f.bow2Together, f.bow3Discrete)},    {54, 5, f.bow3Together},
        {500, 5, f.bow3Together},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        // An empty family would make the remainder below divide by zero.
        ASSERT_FALSE(c.family.empty());
        BlackListDraw d = DrawBlackList(f, c.level);
        EXPECT_EQ(c.level, d.startLv);
        EXPECT_EQ(c.level + c.n - 1, d.endLv);
        ASSERT_EQ(static_cast<size_t>(c.n), d.bows.size());
        ASSERT_EQ(static_cast<size_t>(c.n), d.outfits.size());
        int size = static_cast<int>(c.family.size());
        for (int i = 0; i < c.n; ++i) {
            // The starting level fixes the family for the whole list: the list from 17 keeps to
            // bow1 even for its entries at levels 18 to 20. The index wraps round, so outfits from
            // level 17 run 16, 17, 0, 1.
            EXPECT_EQ(c.family[static_cast<size_t>((c.level + i - 1) % size)], d.bows[static_cast<size_t>(i)]) << i;
            EXPECT_EQ((c.level + i - 1) % 18, d.outfits[static_cast<size_t>(i)]) << i;
        }
    }
}

TEST(BlackListDraw, EveryLevelDrawsTheSameListFromItsOwnBandAndOrdinaryOutfits) {
    const BowFamilies& f = Families();
    for (int level = 1; level <= 400; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        BlackListDraw d = DrawBlackList(f, level);
        // Drawn twice to show that the result depends on the level alone.
        BlackListDraw again = DrawBlackList(f, level);
        EXPECT_EQ(d.bows, again.bows);
        EXPECT_EQ(d.outfits, again.outfits);
        std::vector<int> family = BlackListFamily(f, level);
        std::set<int> band(family.begin(), family.end());
        for (size_t i = 0; i < d.bows.size(); ++i) {
            EXPECT_TRUE(band.count(d.bows[i])) << "bow " << d.bows[i];
            EXPECT_GE(d.bows[i], 0);
            EXPECT_LT(d.bows[i], kStoreBowCount);
            // The access-tier and Christmas outfits never stand in a list.
            EXPECT_GE(d.outfits[i], 0);
            EXPECT_LT(d.outfits[i], 18);
        }
    }
}

// Level 12 in 10..13 has two bosses behind it. A level outside the range counts none, nor does an
// empty range such as 5..4.
TEST(BlackListProgress, BossesBeatenCountFromTheRangesStart) {
    struct Case {
        int level, start, end, beaten;
    } const cases[] = {{10, 10, 13, 0}, {12, 10, 13, 2}, {13, 10, 13, 3}, {14, 10, 13, 0}, {5, 5, 4, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(c.beaten, BlackListBeaten(c.level, c.start, c.end)) << c.level << " in " << c.start << ".." << c.end;
}

// A spin from draw `r` after a win at `g`: where it stops, how many steps it took, and whether any
// step showed the previous position.
struct Spun {
    int stop, steps;
    bool showedPrevious;
};
// Plays a whole spin without a panel, watching each position shown, the starting one included.
Spun Spin(int g, float r) {
    PrizeWheel w;
    // Set before Start, so that the wheel knows from its first position which tile to pass over.
    w.giftRewarded = g;
    w.Start(r);
    bool showed = w.shown == g;
    int steps = 0;
    while (!w.Done()) {
        w.Step();
        ++steps;
        showed = showed || w.shown == g;
        // The longest spin expected is 24 steps; the limit turns a wheel that never stops into a
        // failure, not a hang.
        EXPECT_LT(steps, 40);
        if (steps >= 40) break;
    }
    return {w.Finish(), steps, showed};
}

// A first spin takes 20 steps plus the position. A later one passes over the previous win in each
// round and so needs fewer: stopping at 1 takes 21 steps at first but 17 after a win at 2. A draw
// equal to the previous win moves to a neighbour, one back, or from 0 on to 1.
TEST(PrizeWheel, StopsWhereTheDrawSaysButNeverOnThePreviousWin) {
    constexpr int kFirst = PrizeWheel::kNone;
    struct Case {
        const char* name;
        int previous;
        float r;
        int stop, steps;
    } const cases[] = {
        {"first spin, the bow", kFirst, 0.0f, 4, 24},
        {"first spin, bow's last chance", kFirst, 0.0399f, 4, 24},
        {"first spin, gold 0 from 4 %", kFirst, 0.04f, 0, 20},
        {"first spin, gold 1 from 30 %", kFirst, 0.30f, 1, 21},
        {"first spin, gold 2 from 58 %", kFirst, 0.58f, 2, 22},
        {"first spin, gold 3 from 82 %", kFirst, 0.82f, 3, 23},
        {"first spin, the top of the draw", kFirst, 1.0f, 3, 23},
        {"again after 2, drawing 2: one earlier", 2, 0.7f, 1, 17},
        {"again after 4, drawing the bow: gold 3", 4, 0.0f, 3, 19},
        {"again after 3, drawing 3: gold 2", 3, 0.9f, 2, 18},
        {"again after 0, drawing 0: gold 1", 0, 0.1f, 1, 16},
        {"again after 0, drawing 2", 0, 0.7f, 2, 17},
        {"again after 1, drawing the bow", 1, 0.0f, 4, 19},
        {"again after 1, drawing 0", 1, 0.1f, 0, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Spun s = Spin(c.previous, c.r);
        EXPECT_EQ(c.stop, s.stop);
        EXPECT_EQ(c.steps, s.steps);
        EXPECT_FALSE(s.showedPrevious);
    }
}

TEST(PrizeWheel, OverManySeededSpinsKeepsItsOddsAndNeverRepeatsTheFirstWin) {
    constexpr int kSpins = 20000;
    std::array<int, PrizeWheel::kPositions> first{};
    // Forced values from an earlier test would take the place of the seeded ones. The fixed seed
    // makes each run draw the same numbers.
    engine::Random::ClearForced();
    engine::Random::Seed(2027);
    for (int i = 0; i < kSpins; ++i) {
        float r1 = engine::Random::Value();
        Spun a = Spin(PrizeWheel::kNone, r1);
        // A first spin walks its whole draw: 20 to 24 steps of a tenth of a second.
        ASSERT_EQ(PrizeWheel::Target(r1), a.steps);
        // The target counts steps over five tiles, so 23 stops at 3.
        ASSERT_EQ(PrizeWheel::Target(r1) % 5, a.stop);
        // Only first spins are counted, because a later one bars a position and so has other odds.
        ++first[static_cast<size_t>(a.stop)];
        Spun b = Spin(a.stop, engine::Random::Value());
        ASSERT_NE(a.stop, b.stop) << "spin " << i;
        ASSERT_FALSE(b.showedPrevious) << "spin " << i;
    }
    // These are the widths of the draw's bands: gold 0 runs from 0.04 to 0.30, which is 0.26.
    const double odds[] = {0.26, 0.28, 0.24, 0.18, 0.04};
    // Over 20000 spins the usual spread is about 0.003 at most, so a margin of 0.012 leaves room
    // for chance but not for a shifted band.
    for (size_t k = 0; k < first.size(); ++k)
        EXPECT_NEAR(odds[k], static_cast<double>(first[k]) / kSpins, 0.012) << "position " << k;
}

TEST(PrizeWheel, EachStepHidesTheHighlightBehindIt) {
    // The highlight moves one tile on; over the previous win it jumps two and hides the one before.
    struct Case {
        // With the win at 2, a step from 1 shows 3 and hides 1; with the win at 0, a step from 4
        // wraps past it to 1.
        int previous, curGift;
        int shown, hidden;
    } const cases[] = {{PrizeWheel::kNone, 0, 1, 0}, {PrizeWheel::kNone, 4, 0, 4}, {2, 1, 3, 1},
                       {2, 3, 4, 3},                 {0, 4, 1, 4},                  {1, 0, 2, 0}};
    for (const Case& c : cases) {
        PrizeWheel w;
        w.giftRewarded = c.previous;
        // The position is set by hand, without Start, so that a single step can be tested from any
        // tile.
        w.curGift = c.curGift;
        w.Step();
        EXPECT_EQ(c.shown, w.shown) << c.previous << " from " << c.curGift;
        EXPECT_EQ(c.hidden, w.hidden) << c.previous << " from " << c.curGift;
    }
}

} // namespace
