/*
 * Checks PlaceRespawn, which picks the row and x at which a fighter comes back, against a table of
 * worked cases. Each case queues the random numbers the function will draw, calls it with the
 * shared bounds and compares the resulting row and x. The standard cases use positive x and the
 * mirrored ones negative x. Forced numbers live in a global queue, so they are cleared before a
 * case and after it.
 */
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "game/match/Manager.h"

using game::EnemyPlacement;
using game::PlacementBounds;
using game::PlaceRespawn;

namespace {

// Row 2's x range differs from the template's bounds so the boss's own draw is told apart.
const PlacementBounds kBounds{6, 14, 8, 12};

// ints and floats are the forced draws, in the order they are used; row and x are the expected
// result.
struct Case {
    const char* name;
    bool mirrored, isMove, forBoss;
    int idPosY;
    float prev;
    std::vector<int> ints;
    std::vector<float> floats;
    int row;
    float x;
};

// Lets gtest print a failing case by name instead of dumping its bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class Placement : public ::testing::TestWithParam<Case> {
  protected:
    void TearDown() override { engine::Random::ClearForced(); }
};

TEST_P(Placement, FollowsTheTable) {
    const Case& c = GetParam();
    engine::Random::ClearForced();
    for (int i : c.ints) engine::Random::ForceInts({i});
    for (float f : c.floats) engine::Random::ForceFloats({f});
    EnemyPlacement p = PlaceRespawn(c.idPosY, c.prev, c.isMove, c.mirrored, kBounds, c.forBoss);
    EXPECT_EQ(p.row, c.row);
    EXPECT_FLOAT_EQ(p.x, c.x);
}

// Going up a row subtracts the draw: 14 - 5 = 9, while 10 - 7 = 3 is raised to 6. Going down adds
// it: 10 + 8 = 18 is lowered to 14. From row 0 to row 1 a forced 2 counts as 5, giving 7 + 5 = 12,
// but for a boss it stays 2, giving 9.
INSTANTIATE_TEST_SUITE_P(
    Standard, Placement,
    ::testing::Values(Case{"moveStaysInside", false, true, false, 1, 5, {}, {}, 0, 11.5f},
                      Case{"moveTurnsBackAtTheEdge", false, true, false, 0, 10, {}, {}, 0, 3.5f},
                      Case{"row2Up", false, false, false, 2, 14, {1}, {5}, 1, 9},
                      Case{"row2UpRaisedToMin", false, false, false, 2, 10, {1}, {7}, 1, 6},
                      Case{"row2ToRow0Anywhere", false, false, false, 2, 10, {0}, {9}, 0, 9},
                      Case{"row1ToRow0", false, false, false, 1, 13, {1}, {6}, 0, 7},
                      Case{"row1ToRow2LoweredToMax", false, false, false, 1, 10, {0}, {8}, 2, 14},
                      Case{"row0ToRow2", false, false, false, 0, 10, {2}, {13}, 2, 13},
                      Case{"row0ToRow1", false, false, false, 0, 7, {1}, {5}, 1, 12},
                      Case{"row0ToRow1DrawsFromFive", false, false, false, 0, 7, {1}, {2}, 1, 12},
                      Case{"otherRow", false, false, false, 5, 10, {}, {}, 0, 0},
                      Case{"bossRow0ToRow2UsesRow2Range", false, false, true, 0, 10, {2}, {13}, 2, 12},
                      Case{"bossRow0ToRow1DrawsFromZero", false, false, true, 0, 7, {1}, {2}, 1, 9}),
    [](const auto& info) { return std::string(info.param.name); });

// The signs turn round: -10 + 5 = -5 is held at -6, and -10 - 7 = -17 at -14. A boss sent to row 2
// with -7 ends at -8, the edge of that row's narrower range.
INSTANTIATE_TEST_SUITE_P(
    Mirrored, Placement,
    ::testing::Values(Case{"moveDrawsARow", true, true, false, 0, -14, {2}, {}, 2, -7.5f},
                      Case{"moveTurnsBackAtTheMiddle", true, true, false, 0, -10, {1}, {}, 1, -16.5f},
                      Case{"row2LoweredToNear", true, false, false, 2, -10, {1}, {5}, 1, -6},
                      Case{"row2ToRow0Anywhere", true, false, false, 2, -10, {0}, {-9}, 0, -9},
                      Case{"row1ToRow0", true, false, false, 1, -14, {1}, {5}, 0, -9},
                      Case{"row1ToRow2RaisedToFar", true, false, false, 1, -10, {0}, {7}, 2, -14},
                      Case{"row0ToRow2", true, false, false, 0, -10, {2}, {-7}, 2, -7},
                      Case{"row0ToRow1MayStayPut", true, false, false, 0, -10, {1}, {0}, 1, -10},
                      Case{"otherRow", true, false, false, 3, -10, {}, {}, 0, 0},
                      Case{"bossRow0ToRow2UsesRow2Range", true, false, true, 0, -10, {2}, {-7}, 2, -8}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
