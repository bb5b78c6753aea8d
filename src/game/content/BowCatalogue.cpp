/*
 * Turns the bow list in JSON into a catalogue indexed by id and checks that its numbers can be
 * played. LoadFile and LoadText both lead to FromJson, which has ReadBow read each entry, looks
 * for repeated ids and names, stores the bow in the slot of its id and finally sorts the store
 * bows into families. ReadBow checks single fields first, then the rules that join several fields,
 * and last the computer's aim, whose formula divides by values the earlier checks keep above zero.
 * Get and Find then look bows up by id.
 */
#include "game/content/BowCatalogue.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

#include "engine/core/Time.h"
#include "game/content/ContentDir.h"
#include "game/content/JsonRead.h"

namespace game {

namespace {

// The store's damage bar is full at 25, and a bow can be raised six levels (+30 % each).
constexpr float kDamageBarFull = 25.0f;
// This makes 2.8, so a bow's base damage can be at most 25 / 2.8, about 8.9.
constexpr float kTopLevelFactor = 1.0f + 0.3f * 6;
// Above this an arrow crosses the whole stage in about half a second: too fast to read.
constexpr float kFastestLaunch = 60.0f;
// A frozen player can do nothing; longer than this is no fun.
constexpr float kLongestFreeze = 5.0f;

// The shots a computer archer makes in a usual match: distance from its bow arm to the point aimed at,
// and how much higher (or lower) that point is.
constexpr float kNearestShot = 15.0f, kFarthestShot = 25.0f, kHighestShot = 5.0f;

// clang-format off
constexpr std::string_view kBowFields[] = {
    "id", "nameBow", "idAnim", "damage", "range", "maxAngle", "ratioPerForce", "maxForce", "isAddItem",
    "isDoubleArrowTogether", "isDoubleArrowDiscrete", "isTrippleArrowTogether", "isTrippleArrowDiscrete",
    "isFireArrow", "isIceArrow", "isBombArrow", "diffYToTrippleArrow", "diffAngleToTrippleArrow", "timeDie",
    "timeFreeze", "damageFreeze", "arrow", "look"};
// clang-format on

std::string EntryName(int index) { return "bows[" + std::to_string(index) + "]"; }
// Names both id and position, as in "bow 7 (bows[3])", since the list need not be in id order.
std::string EntryName(int id, int index) {
    return "bow " + std::to_string(id) + " (" + EntryName(index) + ")";
}

struct ExactShot {
    float force = 0;    // the release force it needs
    float angleDeg = 0; // its launch angle above the horizontal
};

// The computer's closed-form aim: the launch that reaches a point (dx, dy) away after exactly
// N = 2·floor(distance) physics steps of the arrow's own integration.
ExactShot SolveExactShot(const BowTemplate& bow, float dx, float dy, float dt) {
    float distance = std::sqrt(dx * dx + dy * dy);
    // A distance of 15.8 gives 30 steps. Below 1 it would give 0 and the divisions after it would
    // fail, so callers must stay at 1 or more; CheckExactShots starts at 15.
    float n = 2.0f * std::floor(distance);
    float vx = dx / (n * dt);
    // Gravity acts from the second step on, so the drop over n steps is 0 + 1 + ... + (n - 1)
    // parts of gravity * dt * dt, which is (n - 1) * n / 2. For 3 steps that is 3 parts. The
    // launch adds this drop to the height to be gained.
    float vy = (dy + 0.5f * bow.arrow.gravity * (n - 1) * n * dt * dt) / (n * dt);
    // The force comes from the horizontal speed alone: 20 units in 40 steps of 0.02 s is 25
    // units/s, which at a ratio of 2 needs a force of 12.5.
    return {vx / bow.ratioPerForce, std::atan2(vy, vx) * 57.29578f};
}

// Tries 55 shots, 11 distances from 15 to 25 by 5 heights from -5 to 5, and reports a bow too weak
// or too narrow in angle for one of them. The step length is the engine's own, so changing the
// physics rate changes which bows pass.
void CheckExactShots(const BowTemplate& bow, const JsonFields& f) {
    float dt = engine::Time::fixedDeltaTime;
    for (float d = kNearestShot; d <= kFarthestShot; d += 1.0f) {
        for (float dy = -kHighestShot; dy <= kHighestShot; dy += 2.5f) {
            // The distance is measured along the slant, so the horizontal part is shorter: 15 away
            // and 5 up leaves about 14.1. The nearest shot is farther than the highest, which
            // keeps the root's argument positive.
            float dx = std::sqrt(d * d - dy * dy);
            ExactShot shot = SolveExactShot(bow, dx, dy, dt);
            // A lambda, so that the text is put together only for a shot that fails.
            auto where = [&] {
                std::string h = dy == 0
                                    ? std::string(" at the same height")
                                    : " and " + FormatNumber(std::fabs(dy)) + (dy > 0 ? " higher" : " lower");
                return "an exact shot " + FormatNumber(d) + " units away" + h;
            };
            if (shot.force > bow.maxForce) {
                f.Fail("maxForce", where() + " needs force " + FormatNumber(shot.force) + ", more than " +
                                       FormatNumber(bow.maxForce));
            }
            // The size of the angle is compared, so the limit holds for shots below the horizontal
            // as well.
            if (std::fabs(shot.angleDeg) > bow.maxAngle) {
                f.Fail("maxAngle", where() + " needs " + FormatNumber(shot.angleDeg) +
                                       " degrees, more than " + FormatNumber(bow.maxAngle));
            }
        }
    }
}

BowTemplate ReadBow(const nlohmann::json& value, const std::string& file, int index) {
    // The id is not known yet, so errors about it name the entry by position. The second reader
    // over the same value can name the bow itself.
    JsonFields first(value, file, EntryName(index));
    BowTemplate b;
    b.id = first.Int("id", 0, kBowCount - 1);

    JsonFields f(value, file, EntryName(b.id, index));
    f.AllowOnly(kBowFields);
    b.nameBow = f.String("nameBow");
    b.idAnim = f.String("idAnim");
    b.damage = f.Positive("damage", kDamageBarFull);
    b.range = f.Int("range", 1, 12);
    b.maxAngle = f.Float("maxAngle", 10, 89);
    // Has to be above zero, because SolveExactShot divides by it.
    b.ratioPerForce = f.Positive("ratioPerForce", kFastestLaunch);
    b.maxForce = f.Positive("maxForce", kFastestLaunch);
    b.isAddItem = f.Bool("isAddItem");
    b.isDoubleArrowTogether = f.Bool("isDoubleArrowTogether");
    b.isDoubleArrowDiscrete = f.Bool("isDoubleArrowDiscrete");
    b.isTrippleArrowTogether = f.Bool("isTrippleArrowTogether");
    b.isTrippleArrowDiscrete = f.Bool("isTrippleArrowDiscrete");
    b.isFireArrow = f.Bool("isFireArrow");
    b.isIceArrow = f.Bool("isIceArrow");
    b.isBombArrow = f.Bool("isBombArrow");
    b.diffYToTrippleArrow = f.Float("diffYToTrippleArrow", 0, 1);
    b.diffAngleToTrippleArrow = f.Float("diffAngleToTrippleArrow", 0, 10);
    b.timeDie = f.NonNegative("timeDie", 60);
    b.timeFreeze = f.Float("timeFreeze", 0, kLongestFreeze);
    b.damageFreeze = f.NonNegative("damageFreeze", kDamageBarFull);

    JsonFields arrow = f.Object("arrow");
    arrow.AllowOnly({"gravity", "timeReset"});
    b.arrow.gravity = arrow.Float("gravity", 1, 100);
    b.arrow.timeReset = arrow.Positive("timeReset", 60);

    JsonFields look = f.Object("look");
    look.AllowOnly({"bowColor", "accentColor", "arrowColor"});
    b.look.bowColor = look.Color("bowColor");
    b.look.accentColor = look.Color("accentColor");
    b.look.arrowColor = look.Color("arrowColor");

    // A base damage of 9 reaches 25.2 and is refused, though it is well inside the field's own
    // range; 8.9 reaches 24.92 and passes.
    if (b.damage * kTopLevelFactor > kDamageBarFull) {
        f.Fail("damage", "at level 6 it would be " + FormatNumber(b.damage * kTopLevelFactor) +
                             ", past the store's damage bar (" + FormatNumber(kDamageBarFull) + ")");
    }
    // Each factor is within its own limit, but the product may not be: a ratio of 2 with a force
    // of 31 would launch at 62.
    if (b.ratioPerForce * b.maxForce > kFastestLaunch) {
        f.Fail("maxForce", "a full draw launches at " + FormatNumber(b.ratioPerForce * b.maxForce) +
                               " units/s, faster than " + FormatNumber(kFastestLaunch));
    }

    // Loading and release pick the first pattern in one order and the family lists in another, so a
    // bow with two pattern flags would fire as one family and be listed in another.
    const char* pattern = nullptr;
    // The first flag found is remembered, so the message for a second one can name both. The
    // effects below are checked the same way.
    for (auto [flag, name] : {std::pair{b.isTrippleArrowTogether, "isTrippleArrowTogether"},
                              {b.isTrippleArrowDiscrete, "isTrippleArrowDiscrete"},
                              {b.isDoubleArrowTogether, "isDoubleArrowTogether"},
                              {b.isDoubleArrowDiscrete, "isDoubleArrowDiscrete"}}) {
        if (!flag) continue;
        if (pattern) f.Fail(name, std::string("a bow fires one pattern, and ") + pattern + " is set too");
        pattern = name;
    }
    const char* effect = nullptr;
    for (auto [flag, name] : {std::pair{b.isFireArrow, "isFireArrow"},
                              {b.isIceArrow, "isIceArrow"},
                              {b.isBombArrow, "isBombArrow"}}) {
        if (!flag) continue;
        if (effect) f.Fail(name, std::string("a bow gives one effect, and ") + effect + " is set too");
        effect = name;
    }
    // Without isAddItem the extra arrows and effects are never loaded: the flags would be dead.
    if (!b.isAddItem && (pattern || effect)) {
        f.Fail("isAddItem", std::string("must be true, since ") + (pattern ? pattern : effect) + " is set");
    }
    // Together with the check above, isAddItem ends up true exactly when a pattern or an effect is
    // set.
    if (b.isAddItem && !pattern && !effect) f.Fail("isAddItem", "must be false for a plain single-arrow bow");
    // Only arrows leaving together need the two offsets; discrete patterns may leave them at 0.
    if (b.isTrippleArrowTogether || b.isDoubleArrowTogether) {
        // Written as "not above" rather than "at most", so that a NaN would be refused too.
        if (!(b.diffYToTrippleArrow > 0))
            f.Fail("diffYToTrippleArrow", "must be above 0 for arrows leaving together");
        if (!(b.diffAngleToTrippleArrow > 0)) {
            f.Fail("diffAngleToTrippleArrow", "must be above 0 for arrows leaving together");
        }
    }
    if (b.isFireArrow && !(b.timeDie > 0)) f.Fail("timeDie", "must be above 0 for a fire bow");
    if (b.isIceArrow && !(b.timeFreeze > 0)) f.Fail("timeFreeze", "must be above 0 for an ice bow");

    // The menu characters give any weapon name with a "V" the access-tier bow's look.
    bool vip = b.idAnim.find('V') != std::string::npos;
    // One comparison covers both mistakes: a "V" on an ordinary bow, and none on the access-tier
    // bow.
    if (vip != (b.id == kAccessTierBow)) {
        f.Fail("idAnim", vip ? "contains \"V\", which is kept for the access-tier bow (id 30)"
                             : "of the access-tier bow must contain \"V\"");
    }

    // Last, since the solver needs the ratio and gravity already checked.
    CheckExactShots(b, f);
    return b;
}

// Takes 0 to 4, in the same order as the two family lists in FromJson; a change to one order must
// be made in all three.
const char* FamilyFlag(int family) {
    static const char* names[] = {"no pattern flag", "isDoubleArrowTogether", "isDoubleArrowDiscrete",
                                  "isTrippleArrowDiscrete", "isTrippleArrowTogether"};
    return names[family];
}

} // namespace

int BowTemplate::ArrowsPerShot() const {
    if (isDoubleArrowDiscrete || isDoubleArrowTogether) return 2;
    if (isTrippleArrowDiscrete || isTrippleArrowTogether) return 3;
    // A fire, ice or bomb bow without a pattern flag also fires a single arrow.
    return 1;
}

// The position in the list is taken as the bow's id, so element i has to be bow i. Bows past the
// store's count are left out, gaps are skipped, and each family comes out in ascending id order.
// Effects play no part: a plain fire bow goes into bow1.
BowFamilies SortBowFamilies(const std::vector<const BowTemplate*>& bowsById) {
    BowFamilies f;
    int count = std::min(static_cast<int>(bowsById.size()), kStoreBowCount);
    for (int i = 0; i < count; ++i) {
        const BowTemplate* b = bowsById[i];
        if (!b) continue;
        if (b->isDoubleArrowDiscrete)
            f.bow2Discrete.push_back(i);
        else if (b->isDoubleArrowTogether)
            f.bow2Together.push_back(i);
        else if (b->isTrippleArrowDiscrete)
            f.bow3Discrete.push_back(i);
        else if (b->isTrippleArrowTogether)
            f.bow3Together.push_back(i);
        else
            f.bow1.push_back(i);
    }
    return f;
}

std::string BowCatalogue::DefaultPath() { return ContentPath("data/bows.json"); }

BowCatalogue BowCatalogue::LoadFile(const std::string& path) { return FromJson(ReadJsonFile(path), path); }

// The source name stands in for a path in error messages.
BowCatalogue BowCatalogue::LoadText(std::string_view text, const std::string& sourceName) {
    return FromJson(ParseJsonText(text, sourceName), sourceName);
}

BowCatalogue BowCatalogue::FromJson(const nlohmann::json& doc, const std::string& path) {
    BowCatalogue c;
    JsonFields top(doc, path, "");
    top.AllowOnly({"bows"});
    const nlohmann::json& list = top.Array("bows");
    // The count is checked first, because the proof that no id is left out, given after the loop,
    // rests on it.
    if (list.size() != kBowCount) {
        top.Fail("bows",
                 "must hold " + std::to_string(kBowCount) + " bows, not " + std::to_string(list.size()));
    }
    std::map<int, int> indexOfId;
    std::map<std::string, int> idOfName, idOfAnim;
    // All slots exist before reading, since entries may come in any order and each goes straight
    // to the slot of its id.
    c.bows_.resize(kBowCount);
    for (int i = 0; i < static_cast<int>(list.size()); ++i) {
        BowTemplate b = ReadBow(list[i], path, i);
        // Made before the bow is moved into its slot, while its id can still be read from it.
        std::string entry = EntryName(b.id, i);
        // On a repeat, emplace keeps the older entry, so the message can point to the one that
        // came first. This map yields a position in the list, the two name maps a bow id.
        if (auto [it, fresh] = indexOfId.emplace(b.id, i); !fresh) {
            throw ContentError(path, entry, "id", "is also the id of " + EntryName(it->second));
        }
        if (auto [it, fresh] = idOfName.emplace(b.nameBow, b.id); !fresh) {
            throw ContentError(path, entry, "nameBow",
                               "\"" + b.nameBow + "\" is also bow " + std::to_string(it->second) + "'s name");
        }
        if (auto [it, fresh] = idOfAnim.emplace(b.idAnim, b.id); !fresh) {
            throw ContentError(path, entry, "idAnim",
                               "\"" + b.idAnim + "\" is also bow " + std::to_string(it->second) + "'s");
        }
        c.bows_[b.id] = std::move(b);
    }
    // 35 entries with distinct ids in 0..34 cover every id, the first-run bows 0, 32 and 33 included.

    c.families_ = SortBowFamilies(c.Templates());
    // The families hold ids and not pointers, so they stay valid when the catalogue is copied or
    // moved on return.
    const std::vector<int>* lists[] = {&c.families_.bow1, &c.families_.bow2Together,
                                       &c.families_.bow2Discrete, &c.families_.bow3Discrete,
                                       &c.families_.bow3Together};
    static const char* listNames[] = {"bow1", "bow2Together", "bow2Discrete", "bow3Discrete", "bow3Together"};
    for (int k = 0; k < 5; ++k) {
        if (lists[k]->empty()) {
            // The black list draws bosses' bows from every family by level band; an empty one has nothing.
            top.Fail("bows", std::string("no store bow (ids 0 to 29) falls in the family ") + listNames[k] +
                                 " (" + FamilyFlag(k) + "), which the black list draws from");
        }
    }
    return c;
}

// For ids that must exist: a bad one throws, where Find answers null. The reference points into
// the catalogue and must not outlive it.
const BowTemplate& BowCatalogue::Get(int id) const {
    if (id < 0 || id >= size()) throw std::out_of_range("no bow with id " + std::to_string(id));
    return bows_[id];
}

const BowTemplate* BowCatalogue::Find(int id) const {
    if (id < 0 || id >= size()) return nullptr;
    return &bows_[id];
}

// Element i is bow i, which SortBowFamilies relies on. The pointers lead into the catalogue's own
// storage and are good only as long as it is.
std::vector<const BowTemplate*> BowCatalogue::Templates() const {
    std::vector<const BowTemplate*> out;
    out.reserve(bows_.size());
    for (const BowTemplate& b : bows_) out.push_back(&b);
    return out;
}

} // namespace game
