#pragma once
// Authored fighters and combat tuning: the stick figure's rig geometry, the three fighter templates
// (player, enemy, boss) with their bounds and spawn rows (assets/data/fighters.json), and the
// combat's own numbers (assets/data/combat.json). Loaded once, checked strictly.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace game {

// Lengths in world units, in the fighter's own frame: x towards the target, y up, the hip at 0.
struct FighterRig {
    float torsoLength = 1.6f, torsoWidth = 0.36f, neck = 0.12f, headRadius = 0.46f;
    float shoulderY = 1.42f, hipSpread = 0.08f, ankleY = -2.25f, ankleSpread = 0.42f;
    float armSegment = 0.88f, bowArmLength = 1.6f, legSegment = 1.27f, footLength = 0.42f;
    float limbWidth = 0.22f;
    engine::Vec2 bowParent{0, 1.42f};
    float bowRadius = 1.6f;
};

struct SpawnRow {
    engine::Vec2 minXAndY, maxXAndY;
};

struct FighterTemplate {
    std::string name;
    float hp = 10, speed = 1.5f, breathSpeed = 0.3f, breathSpeedAngle = 0.35f;
    engine::Vec2 position, minXAndMinY, maxXAndMaxY;
    engine::Color body, head, bowHand;
    std::vector<SpawnRow> postionEnemys;
};

struct CombatTuning {
    int fighterLayer = 8, arrowLayer = 9;
    int layerPlayerAndArrow = 1 << 8; // mask
    float bombRadius = 4;
    float arrowLength = 2.5f, arrowShaftWidth = 0.07f, trailTime = 0.25f, trailWidth = 0.12f;
    float hintDotRadius = 0.085f;
    engine::Color hintColor{1, 1, 1, 0.85f};
    float smoothTimeX = 0.12f, smoothTimeY = 0.12f;
    float accelAngle = 120, accelForce = 6;
    int countBlockArrow = 1;
    int timeMode2Player = 1; // two-player match length, minutes
};

class CombatData {
  public:
    FighterRig rig;
    std::vector<FighterTemplate> fighters;
    CombatTuning tuning;

    // Null when no template has that name.
    const FighterTemplate* Find(std::string_view name) const;

    static std::string FightersPath(); // ContentDir()/data/fighters.json
    static std::string CombatPath();   // ContentDir()/data/combat.json
    // Both throw ContentError naming the file, the entry and the field on any fault.
    static CombatData LoadFiles(const std::string& fightersPath, const std::string& combatPath);
    static CombatData LoadText(std::string_view fightersJson, std::string_view combatJson);

    // The shipped files, loaded on first use.
    static const CombatData& Get();
};

} // namespace game
