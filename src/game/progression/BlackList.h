#pragma once
// The boss black list's rules, apart from any panel: which bosses a range of levels holds, how far
// the player is through it, and the prize wheel's steps. Kept free of widgets so the draw and the
// wheel can be checked over many seeds.
#include <vector>

#include "game/content/BowCatalogue.h"

namespace game {

class GameController;

struct BlackListDraw {
    int startLv = 0, endLv = 0;
    std::vector<int> bows, outfits; // one entry per level from startLv
};

// Bosses in a list that starts at `level`: 3 early on, 4 from level 10, 5 from level 22.
int BlackListLength(int level);
// The family the bosses' bows come from at `level` (18 levels to a band; the third band joins the
// double-together bows and the triple-discrete ones).
std::vector<int> BlackListFamily(const BowFamilies& f, int level);
// The list drawn at `level`: the same level always draws the same list.
BlackListDraw DrawBlackList(const BowFamilies& f, int level);
// The families as the game state holds them.
BowFamilies FamiliesOf(const GameController& gc);
// Bosses of the current list already beaten at `level`.
int BlackListBeaten(int level, int startLv, int endLv);

// The five-prize wheel: positions 0 to 3 are gold, 4 the bow. A spin walks `curGift` up one step
// at a time and stops at `rd`; it never lands on the previous spin's position.
struct PrizeWheel {
    static constexpr int kPositions = 5;
    static constexpr int kBow = 4;
    static constexpr int kNone = -2;
    static constexpr float kStepSeconds = 0.1f;

    int curGift = 0;          // step counter; the highlight is curGift mod 5
    int rd = 0;               // the step it stops at
    int giftRewarded = kNone; // position won by the last spin
    int shown = -1, hidden = -1; // highlights the last step showed and hid (-1: none)

    // The step target for a draw r in [0, 1]: 24 (the bow) 4 %, 20..23 (gold) 26/28/24/18 %.
    static int Target(float r);
    // Sets up a spin from draw r; the first highlight is `shown`.
    void Start(float r);
    bool Done() const { return curGift >= rd; }
    // One step of the turning wheel.
    void Step();
    // The stop: the position won becomes the one the next spin avoids.
    int Finish();
    static int Mod(int v) { return ((v % kPositions) + kPositions) % kPositions; }
};

} // namespace game
