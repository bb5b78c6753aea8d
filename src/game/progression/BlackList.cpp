/*
 * Draws a run of consecutive levels with a bow and an outfit for each, counts how many of a run
 * are beaten, and drives the prize wheel. For the wheel, Start picks the stop rd, Step advances
 * curGift, and Finish records the prize that the next spin will skip.
 */
#include "game/progression/BlackList.h"

#include "engine/core/Log.h"
#include "game/state/GameController.h"

namespace game {

int BlackListLength(int level) {
    if (level <= 9) return 3;
    if (level <= 21) return 4;
    return 5;
}

std::vector<int> BlackListFamily(const BowFamilies& gc, int level) {
    // Bands are 18 levels wide: 0 to 17 use bow1, 18 to 35 bow2Discrete, 36 to 53 the joined list,
    // and 54 upward bow3Together.
    int band = level / 18;
    if (band <= 0) return gc.bow1;
    if (band == 1) return gc.bow2Discrete;
    if (band == 2) {
        std::vector<int> joined = gc.bow2Together;
        joined.insert(joined.end(), gc.bow3Discrete.begin(), gc.bow3Discrete.end());
        return joined;
    }
    return gc.bow3Together;
}

BowFamilies FamiliesOf(const GameController& gc) {
    BowFamilies f;
    f.bow1 = gc.bow1;
    f.bow2Together = gc.bow2Together;
    f.bow2Discrete = gc.bow2Discrete;
    f.bow3Discrete = gc.bow3Discrete;
    f.bow3Together = gc.bow3Together;
    return f;
}

BlackListDraw DrawBlackList(const BowFamilies& f, int level) {
    BlackListDraw d;
    int n = BlackListLength(level);
    d.startLv = level;
    d.endLv = level + n - 1;
    std::vector<int> family = BlackListFamily(f, level);
    if (family.empty()) engine::LogWarning("black list: no bow family for level " + std::to_string(level));
    for (int i = 0; i < n; ++i) {
        // Consecutive levels walk through the family in order.
        int at = level + i - 1;
        int size = static_cast<int>(family.size());
        // The double remainder keeps the index in range when level 0 makes `at` -1: with size 6 it
        // picks 5. An empty family yields bow 0.
        d.bows.push_back(size > 0 ? family[static_cast<size_t>(((at % size) + size) % size)] : 0);
        d.outfits.push_back(((at % 18) + 18) % 18);
    }
    return d;
}

int BlackListBeaten(int level, int startLv, int endLv) {
    int n = endLv - startLv + 1;
    if (n <= 0) return 0;
    // In a run from 10 to 13, level 12 gives 2 beaten, and level 14 wraps to 0.
    int m = (level - startLv) % n;
    return m < 0 ? m + n : m;
}

int PrizeWheel::Target(float r) {
    if (r < 0.04f) return 24;
    if (r < 0.30f) return 20;
    if (r < 0.58f) return 21;
    if (r < 0.82f) return 22;
    return 23;
}

void PrizeWheel::Start(float r) {
    int a = Target(r);
    int g = giftRewarded;
    if (g != Mod(a)) {
        rd = a;
        curGift = g == 0 ? 1 : 0;
    } else if (g != 0) {
        // The target falls on the last prize, which Step jumps over, so the stop moves one place
        // back.
        rd = a - 1;
        curGift = 0;
    } else {
        rd = a;
        curGift = 1;
    }
    shown = Mod(curGift);
    hidden = -1;
}

void PrizeWheel::Step() {
    int g = giftRewarded;
    ++curGift;
    if (Mod(curGift) == g) ++curGift;
    shown = Mod(curGift);
    hidden = Mod(curGift - 1);
    // The place just before was jumped over, so the one shown before it is hidden instead; -1
    // means there is none.
    if (hidden == g) hidden = curGift < 2 ? -1 : Mod(curGift - 2);
}

int PrizeWheel::Finish() {
    giftRewarded = Mod(curGift);
    return giftRewarded;
}

} // namespace game
