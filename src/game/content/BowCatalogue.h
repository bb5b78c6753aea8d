#pragma once
// The bow catalogue: the 35 authored bows (assets/data/bows.json), checked once at start-up, and the
// firing-family lists that the black list draws its bosses' bows from.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Math.h"

namespace game {

inline constexpr int kBowCount = 35;
inline constexpr int kStoreBowCount = 30; // ids 0..29, six to a store page; the only ones in families
inline constexpr int kAccessTierBow = 30;
inline constexpr int kStarterPackBow = 31;
inline constexpr int kChristmasBow1 = 32, kChristmasBow2 = 33;
inline constexpr int kMissionBow = 34;
inline constexpr std::array<int, 3> kFirstRunBows = {0, kChristmasBow1, kChristmasBow2};

// The arrow a bow fires: what the arrow template carries of its own.
struct ArrowTemplate {
    float gravity = 0;   // units/s², downward
    float timeReset = 0; // seconds a stuck arrow stays before going back to the pool
};

// Colours of the drawn bow and its arrow (on the stage and in the store previews).
struct BowLook {
    engine::Color bowColor, accentColor, arrowColor;
};

// One bow as authored. Field names are the bow component's own.
struct BowTemplate {
    int id = 0;
    std::string nameBow;     // store name
    std::string idAnim;      // weapon name for the animated menu characters
    float damage = 0;        // base damage per arrow, before upgrades
    int range = 0;           // spacing, in physics steps, of the short aiming hint's dots
    float maxAngle = 0;      // degrees above or below the horizontal
    float ratioPerForce = 0; // launch speed (units/s) per unit of force
    float maxForce = 0;
    bool isAddItem = false;
    bool isDoubleArrowTogether = false, isDoubleArrowDiscrete = false;
    bool isTrippleArrowTogether = false, isTrippleArrowDiscrete = false;
    bool isFireArrow = false, isIceArrow = false, isBombArrow = false;
    float diffYToTrippleArrow = 0;     // units between arrows lying together on the string
    float diffAngleToTrippleArrow = 0; // units/s of vertical speed between arrows leaving together
    float timeDie = 0, timeFreeze = 0, damageFreeze = 0;
    ArrowTemplate arrow;
    BowLook look;

    // As the store counts them: 2 for either two-arrow family, else 3 for either three-arrow one.
    int ArrowsPerShot() const;
};

// Bow ids of each firing family, each in increasing id order.
struct BowFamilies {
    std::vector<int> bow1, bow2Together, bow2Discrete, bow3Discrete, bow3Together;
};

// Sorts ids 0..29 of a table indexed by bow id into the family of the first flag each carries, tested
// double-discrete, double-together, triple-discrete, triple-together, else single. Ids from 30 on
// belong to no family. Null entries are skipped.
BowFamilies SortBowFamilies(const std::vector<const BowTemplate*>& bowsById);

class BowCatalogue {
  public:
    // ContentDir()/data/bows.json.
    static std::string DefaultPath();
    // Throw ContentError naming the file, the bow and the field on any fault.
    static BowCatalogue LoadFile(const std::string& path);
    static BowCatalogue LoadText(std::string_view text, const std::string& sourceName = "bows.json");

    int size() const { return static_cast<int>(bows_.size()); }
    // Throws std::out_of_range for an id outside 0..34.
    const BowTemplate& Get(int id) const;
    // Null for an id outside 0..34.
    const BowTemplate* Find(int id) const;
    const std::vector<BowTemplate>& bows() const { return bows_; } // by id
    // Pointers by id, the form GameController and Manager hold; valid while this catalogue lives.
    std::vector<const BowTemplate*> Templates() const;
    const BowFamilies& families() const { return families_; }

  private:
    static BowCatalogue FromJson(const nlohmann::json& doc, const std::string& file);

    std::vector<BowTemplate> bows_;
    BowFamilies families_;
};

} // namespace game
