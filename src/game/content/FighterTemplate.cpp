/*
 * Turns the two JSON documents, fighters and combat tuning, into one checked CombatData. Both
 * public loaders parse their input and pass it to FromJson, which reads the rig, then the
 * fighters, then the tuning, and checks what no single entry can show: unique names, the three
 * required templates and the enemy's row count. Every object is read through a JsonFields that
 * carries the file and entry for error messages and is given the list of keys it may hold. Get
 * keeps one shared copy of the shipped data.
 */
#include "game/content/FighterTemplate.h"

#include <cmath>
#include <set>

#include "game/content/ContentDir.h"
#include "game/content/JsonRead.h"

namespace game {

namespace {

using nlohmann::json;

// The stage is 32 units wide and 18 high around the origin; a fighter's parts lie within a few units.
constexpr float kStageReach = 50.0f, kRigReach = 5.0f;

// Reads an [x, y] pair with each coordinate within reach of zero, so the allowed area is a square
// and not a circle. The size is tested first, so a[0] and a[1] are touched only when both exist.
// The range is checked in double before narrowing to float, and the negated form would reject a
// NaN too.
engine::Vec2 ReadPoint(const JsonFields& f, std::string_view key, float reach = kStageReach) {
    const json& a = f.Array(key);
    if (a.size() != 2 || !a[0].is_number() || !a[1].is_number())
        f.Fail(key, "must be a pair of numbers [x, y]");
    double x = a[0].get<double>(), y = a[1].get<double>();
    if (!(std::fabs(x) <= reach && std::fabs(y) <= reach))
        f.Fail(key, "must lie within " + FormatNumber(reach) + " units of the origin, got [" +
                        FormatNumber(x) + ", " + FormatNumber(y) + "]");
    return {static_cast<float>(x), static_cast<float>(y)};
}

FighterRig ReadRig(const JsonFields& r) {
    r.AllowOnly({"torsoLength", "torsoWidth", "neck", "headRadius", "shoulderY", "hipSpread", "ankleY",
                 "ankleSpread", "armSegment", "bowArmLength", "legSegment", "footLength", "limbWidth",
                 "bowParent", "bowRadius"});
    FighterRig g;
    g.torsoLength = r.Positive("torsoLength", kRigReach);
    g.torsoWidth = r.Positive("torsoWidth", 2);
    g.neck = r.NonNegative("neck", 2);
    g.headRadius = r.Positive("headRadius", 2);
    // The upper bound is the torso length, so torsoLength must be read before this line. With a
    // torso of 1.6 the shoulder is limited to 0 to 1.6.
    g.shoulderY = r.Float("shoulderY", 0, g.torsoLength);
    g.hipSpread = r.NonNegative("hipSpread", 2);
    // The range keeps the ankle below the hip, so -ankleY is a positive drop in the leg check at
    // the end.
    g.ankleY = r.Float("ankleY", -10, -0.1f);
    g.ankleSpread = r.NonNegative("ankleSpread", 2);
    g.armSegment = r.Positive("armSegment", kRigReach);
    g.bowArmLength = r.Positive("bowArmLength", kRigReach);
    // Tied to ankleY by the check below: an ankle at -2.25 needs segments of at least 1.125, since
    // 2 * 1.125 just covers the drop.
    g.legSegment = r.Positive("legSegment", kRigReach);
    g.footLength = r.NonNegative("footLength", 2);
    g.limbWidth = r.Positive("limbWidth", 1);
    g.bowParent = ReadPoint(r, "bowParent", kRigReach);
    g.bowRadius = r.Positive("bowRadius", kRigReach);
    // Two leg segments must reach from the hip to the ankle, or the knee cannot be solved.
    if (2 * g.legSegment < -g.ankleY) r.Fail("legSegment", "two segments do not reach the ankle");
    return g;
}

FighterTemplate ReadFighter(const json& v, const std::string& file, int index) {
    JsonFields f(v, file, "fighter " + std::to_string(index));
    f.AllowOnly({"name", "hp", "speed", "breathSpeed", "breathSpeedAngle", "position", "minXAndMinY",
                 "maxXAndMaxY", "body", "head", "bowHand", "postionEnemys"});
    FighterTemplate t;
    t.name = f.String("name");
    // The same object is wrapped again now that its name is known. Faults up to here are reported
    // by index, such as fighter 2, and later ones by name, which is easier to find in the file.
    JsonFields g(v, file, "fighter \"" + t.name + "\"");
    t.hp = g.Positive("hp", 10000);
    t.speed = g.NonNegative("speed", 20);
    t.breathSpeed = g.NonNegative("breathSpeed", 10);
    t.breathSpeedAngle = g.NonNegative("breathSpeedAngle", 10);
    t.position = ReadPoint(g, "position");
    t.minXAndMinY = ReadPoint(g, "minXAndMinY");
    t.maxXAndMaxY = ReadPoint(g, "maxXAndMaxY");
    // Equal corners pass, so the bounds may shrink to a line or a point.
    if (t.minXAndMinY.x > t.maxXAndMaxY.x || t.minXAndMinY.y > t.maxXAndMaxY.y)
        g.Fail("maxXAndMaxY", "must not lie below or left of minXAndMinY");
    t.body = g.Color("body");
    t.head = g.Color("head");
    t.bowHand = g.Color("bowHand");
    const json& rows = g.Array("postionEnemys");
    // The number of rows is not judged here, because FromJson requires three of the enemy only.
    // The row index goes into the reader so that a fault points at the exact row.
    for (size_t i = 0; i < rows.size(); ++i) {
        JsonFields r(rows[i], file, "fighter \"" + t.name + "\"", "postionEnemys[" + std::to_string(i) + "]");
        r.AllowOnly({"minXAndY", "maxXAndY"});
        t.postionEnemys.push_back({ReadPoint(r, "minXAndY"), ReadPoint(r, "maxXAndY")});
    }
    return t;
}

CombatTuning ReadTuning(const json& doc, const std::string& file) {
    JsonFields top(doc, file, "");
    top.AllowOnly({"layers", "layerPlayerAndArrow", "bombRadius", "arrow", "hint", "shakeCamera", "enemy",
                   "helmet", "match"});
    CombatTuning t;
    JsonFields layers = top.Object("layers");
    layers.AllowOnly({"fighter", "arrow"});
    t.fighterLayer = layers.Int("fighter", 1, 31);
    t.arrowLayer = layers.Int("arrow", 1, 31);
    // With equal numbers, one bit of a layer mask would stand for fighters and arrows alike.
    if (t.arrowLayer == t.fighterLayer) layers.Fail("arrow", "must differ from the fighter layer");
    const json& mask = top.Array("layerPlayerAndArrow");
    // The struct's default already has bit 8 set. Without this reset the file could add layers to
    // the mask but never leave that one out.
    t.layerPlayerAndArrow = 0;
    for (const json& m : mask) {
        if (!m.is_number_integer() || m.get<int>() < 0 || m.get<int>() > 31)
            top.Fail("layerPlayerAndArrow", "must list layer numbers 0 to 31");
        // Layers 8 and 9 give 256 | 512 = 768. A number listed twice sets the same bit again and
        // changes nothing.
        t.layerPlayerAndArrow |= 1 << m.get<int>();
    }
    t.bombRadius = top.Positive("bombRadius", 20);
    JsonFields a = top.Object("arrow");
    a.AllowOnly({"length", "shaftWidth", "trailTime", "trailWidth"});
    t.arrowLength = a.Positive("length", 10);
    t.arrowShaftWidth = a.Positive("shaftWidth", 1);
    t.trailTime = a.NonNegative("trailTime", 5);
    t.trailWidth = a.NonNegative("trailWidth", 1);
    JsonFields h = top.Object("hint");
    h.AllowOnly({"dotRadius", "color", "alpha"});
    t.hintDotRadius = h.Positive("dotRadius", 1);
    t.hintColor = h.Color("color").WithAlpha(h.Float("alpha", 0, 1));
    JsonFields s = top.Object("shakeCamera");
    s.AllowOnly({"smoothTimeX", "smoothTimeY"});
    t.smoothTimeX = s.Positive("smoothTimeX", 5);
    t.smoothTimeY = s.Positive("smoothTimeY", 5);
    JsonFields e = top.Object("enemy");
    e.AllowOnly({"accelAngle", "accelForce"});
    t.accelAngle = e.Positive("accelAngle", 3600);
    t.accelForce = e.Positive("accelForce", 100);
    JsonFields hm = top.Object("helmet");
    hm.AllowOnly({"countBlockArrow"});
    t.countBlockArrow = hm.Int("countBlockArrow", 0, 100);
    JsonFields mt = top.Object("match");
    mt.AllowOnly({"timeMode2Player"});
    t.timeMode2Player = mt.Int("timeMode2Player", 1, 99);
    return t;
}

CombatData FromJson(const json& fighters, const std::string& fightersFile, const json& combat,
                    const std::string& combatFile) {
    CombatData d;
    JsonFields top(fighters, fightersFile, "");
    top.AllowOnly({"rig", "fighters"});
    d.rig = ReadRig(top.Object("rig"));
    const json& list = top.Array("fighters");
    std::set<std::string> names;
    for (size_t i = 0; i < list.size(); ++i) {
        FighterTemplate t = ReadFighter(list[i], fightersFile, static_cast<int>(i));
        // The insert reports false when the name is already taken. Names must be unique because
        // Find returns the first match, which would hide a second template. The set keeps its own
        // copy, so moving t afterwards does not disturb it.
        if (!names.insert(t.name).second)
            throw ContentError(fightersFile, "fighter \"" + t.name + "\"", "name", "is used twice");
        d.fighters.push_back(std::move(t));
    }
    // Extra templates are accepted; only these three must be present, spelled exactly so.
    for (const char* needed : {"player", "enemy", "boss"})
        if (!d.Find(needed)) top.Fail("fighters", std::string("has no \"") + needed + "\" template");
    // The loop above has established that the enemy exists, so the pointer can be followed without
    // a null test.
    if (d.Find("enemy")->postionEnemys.size() != 3)
        throw ContentError(fightersFile, "fighter \"enemy\"", "postionEnemys", "must hold three rows");
    d.tuning = ReadTuning(combat, combatFile);
    return d;
}

} // namespace

// A linear, case-sensitive search. The result points into the fighters vector, so it holds only
// while this CombatData lives and the vector is not changed.
const FighterTemplate* CombatData::Find(std::string_view name) const {
    for (const FighterTemplate& f : fighters)
        if (f.name == name) return &f;
    return nullptr;
}

std::string CombatData::FightersPath() { return ContentPath("data/fighters.json"); }
std::string CombatData::CombatPath() { return ContentPath("data/combat.json"); }

// Both files are parsed before any field is checked. C++ does not fix the order of the two reads,
// so when both are unreadable either may be the one reported.
CombatData CombatData::LoadFiles(const std::string& fightersPath, const std::string& combatPath) {
    return FromJson(ReadJsonFile(fightersPath), fightersPath, ReadJsonFile(combatPath), combatPath);
}

CombatData CombatData::LoadText(std::string_view fightersJson, std::string_view combatJson) {
    return FromJson(ParseJsonText(fightersJson, "fighters.json"), "fighters.json",
                    ParseJsonText(combatJson, "combat.json"), "combat.json");
}

// A load that throws leaves the static unset, so the next call reads the files again. After a
// success the same object is returned for the rest of the run.
const CombatData& CombatData::Get() {
    static const CombatData data = LoadFiles(FightersPath(), CombatPath());
    return data;
}

} // namespace game
