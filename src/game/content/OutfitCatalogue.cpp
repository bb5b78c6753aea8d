/*
 * Turns the outfit JSON into checked OutfitTemplate records and a list of page prices. LoadFile
 * and LoadText differ only in where the text comes from; both hand the parsed document to
 * FromJson, which passes an outfit's pieces to ReadPiece and their shapes to ReadShape. Errors go
 * through JsonFields::Fail, and the code after such a call relies on it not returning. Outfits are
 * read before page prices, because a page priced 0 is checked against the missions of the outfits
 * on it.
 */
#include "game/content/OutfitCatalogue.h"

#include <array>
#include <cmath>
#include <set>

#include "game/content/ContentDir.h"
#include "game/content/JsonRead.h"

namespace game {

namespace {

using nlohmann::json;

// ReadPiece casts the index of the matching name to BodyPart_StickMan, so the order here must stay
// that of the enum.
constexpr std::array<std::string_view, 12> kPartNames = {
    "Head",       "Torso",      "R_ArmLower", "R_ArmUpper", "L_ArmLower", "L_ArmUpper",
    "R_LegUpper", "R_LegLower", "R_Foot",     "L_LegUpper", "L_LegLower", "L_Foot"};

// Same order as MissionToAchiveOutFit, since FromJson casts an index to the enum and MissionName
// goes the other way: "KillNBoss" is index 4 in both.
constexpr std::array<std::string_view, 7> kMissionNames = {
    "PlayGameNDays", "ShootNArrow", "HeadshotNTime", "KillNEnemy", "KillNBoss", "EarnGold", "None"};

// Pieces sit on a body part about a unit long: anything far outside that is a typo.
constexpr float kReach = 3.0f;

engine::Vec2 ReadPoint(const JsonFields& f, std::string_view key) {
    const json& a = f.Array(key);
    if (a.size() != 2 || !a[0].is_number() || !a[1].is_number())
        f.Fail(key, "must be a pair of numbers [x, y]");
    engine::Vec2 p{a[0].get<float>(), a[1].get<float>()};
    // Written as a negated "within" test so that NaN, which fails any comparison, is rejected too.
    if (!(std::fabs(p.x) <= kReach && std::fabs(p.y) <= kReach))
        f.Fail(key, "must lie within " + FormatNumber(kReach) + " units of the body part");
    return p;
}

engine::Vec2 ReadPointOr(const JsonFields& f, std::string_view key) {
    return f.Has(key) ? ReadPoint(f, key) : engine::Vec2{};
}

// Takes the cross product of each pair of neighbouring edges, wrapping round at the end, and wants
// the non-zero ones to share a sign. For (0,0), (1,0), (1,1), (0,1) the first turn is 1*1 - 0*0 =
// 1 and the others match. Either winding is accepted, and a point in line with its neighbours is
// skipped.
bool IsConvex(const std::vector<engine::Vec2>& p) {
    float sign = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        engine::Vec2 a = p[i], b = p[(i + 1) % p.size()], c = p[(i + 2) % p.size()];
        float cross = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
        if (cross == 0) continue;
        if (sign == 0)
            sign = cross;
        else if ((cross > 0) != (sign > 0))
            return false;
    }
    // The sign is still 0 when no corner turns, as with points on one line, and such an outline is
    // refused.
    return sign != 0;
}

// Colour and order are common to the kinds and read first; each branch then names the keys its own
// kind may have, so a "radius" on a box is an error rather than silently ignored.
OutfitShape ReadShape(const JsonFields& f) {
    std::string kind = f.String("kind");
    OutfitShape s;
    s.color = f.Color("color");
    s.order = f.IntOr("order", 0);
    if (s.order < -3 || s.order > 3) f.Fail("order", "must be between -3 and 3");
    // ReadPoint already caps a side at kReach, so together the checks leave sides above 0 and up
    // to 3.
    auto size = [&](std::string_view key) {
        engine::Vec2 v = ReadPoint(f, key);
        if (v.x <= 0 || v.y <= 0) f.Fail(key, "must be positive in both directions");
        return v;
    };
    if (kind == "circle") {
        f.AllowOnly({"kind", "color", "order", "radius", "center"});
        s.shape = engine::Shape::Circle(f.Float("radius", 0.01f, kReach), ReadPointOr(f, "center"));
    } else if (kind == "box") {
        f.AllowOnly({"kind", "color", "order", "size", "center"});
        s.shape = engine::Shape::Box(size("size"), ReadPointOr(f, "center"));
    } else if (kind == "roundedBox") {
        f.AllowOnly({"kind", "color", "order", "size", "corner", "center"});
        engine::Vec2 sz = size("size");
        // A corner radius can be at most half the shorter side: a 2 by 1 box allows up to 0.5.
        float corner = f.Float("corner", 0, std::min(sz.x, sz.y) * 0.5f);
        s.shape = engine::Shape::RoundedBox(sz, corner, ReadPointOr(f, "center"));
    } else if (kind == "capsule") {
        f.AllowOnly({"kind", "color", "order", "a", "b", "thickness"});
        s.shape =
            engine::Shape::Capsule(ReadPoint(f, "a"), ReadPoint(f, "b"), f.Float("thickness", 0.01f, 2));
    } else if (kind == "polygon") {
        f.AllowOnly({"kind", "color", "order", "points"});
        const json& pts = f.Array("points");
        if (pts.size() < 3 || pts.size() > 16) f.Fail("points", "needs 3 to 16 points");
        std::vector<engine::Vec2> points;
        // Repeats ReadPoint's checks on array elements, which have no key of their own, so that
        // the message can give the point's index.
        for (size_t i = 0; i < pts.size(); ++i) {
            if (!pts[i].is_array() || pts[i].size() != 2 || !pts[i][0].is_number() || !pts[i][1].is_number())
                f.Fail("points", "point " + std::to_string(i) + " must be a pair of numbers [x, y]");
            engine::Vec2 p{pts[i][0].get<float>(), pts[i][1].get<float>()};
            if (!(std::fabs(p.x) <= kReach && std::fabs(p.y) <= kReach))
                f.Fail("points", "point " + std::to_string(i) + " lies too far from the body part");
            points.push_back(p);
        }
        if (!IsConvex(points)) f.Fail("points", "must make a convex outline");
        s.shape = engine::Shape::Polygon(std::move(points));
    } else if (kind == "arc") {
        f.AllowOnly({"kind", "color", "order", "radius", "from", "to", "thickness"});
        float radius = f.Float("radius", 0.01f, kReach);
        float from = f.Float("from", -720, 720), to = f.Float("to", -720, 720);
        s.shape = engine::Shape::Arc(radius, from, to, f.Float("thickness", 0.01f, 2));
    } else if (kind == "ring") {
        f.AllowOnly({"kind", "color", "order", "radius", "thickness", "center"});
        s.shape = engine::Shape::Ring(f.Float("radius", 0.01f, kReach), f.Float("thickness", 0.01f, 2),
                                      ReadPointOr(f, "center"));
    } else {
        f.Fail("kind",
               "\"" + kind + "\" is not a shape (circle, box, roundedBox, capsule, polygon, arc, ring)");
    }
    return s;
}

OutfitPieceTemplate ReadPiece(const JsonFields& f) {
    f.AllowOnly({"name", "part", "at", "rotation", "order", "shapes", "helmet"});
    OutfitPieceTemplate p;
    p.name = f.String("name");
    std::string part = f.String("part");
    size_t i = 0;
    while (i < kPartNames.size() && kPartNames[i] != part) ++i;
    // The search ran off the end, so no name matched; this must come before the cast below.
    if (i == kPartNames.size()) f.Fail("part", "\"" + part + "\" is not a body part");
    p.part = static_cast<BodyPart_StickMan>(i);
    p.at = ReadPointOr(f, "at");
    p.rotation = f.FloatOr("rotation", 0);
    if (!(std::fabs(p.rotation) <= 360)) f.Fail("rotation", "must be between -360 and 360 degrees");
    // A piece defaults to 1, above its body part, while a shape defaults to 0 because its order is
    // added to the piece's. With both limited to 3 either way, the sum stays between -6 and 6.
    p.order = f.IntOr("order", 1);
    if (p.order < -3 || p.order > 3) f.Fail("order", "must be between -3 and 3");
    const json& shapes = f.Array("shapes");
    if (shapes.empty()) f.Fail("shapes", "needs at least one shape");
    // The shape's index joins the field path, so an error can point at one shape of one piece.
    for (size_t s = 0; s < shapes.size(); ++s)
        p.shapes.push_back(ReadShape(
            JsonFields(shapes[s], f.file(), f.entry(), f.FieldName("shapes") + "." + std::to_string(s))));
    // Without this key countBlockArrow keeps its default of -1, which means no helmet. A count of
    // 0 is accepted and is still a helmet.
    if (f.Has("helmet")) {
        if (p.part != BodyPart_StickMan::Head) f.Fail("helmet", "only a piece on the head can be a helmet");
        JsonFields h = f.Object("helmet");
        h.AllowOnly({"countBlockArrow", "radius"});
        p.countBlockArrow = h.Int("countBlockArrow", 0, 10);
        p.helmetRadius = h.Float("radius", 0.1f, 2);
    }
    return p;
}

// Appends to both vectors as it goes, so they must arrive empty: the page check below uses
// positions in out as outfit ids.
void FromJson(const json& doc, const std::string& file, std::vector<OutfitTemplate>& out,
              std::vector<int>& prices) {
    JsonFields top(doc, file, "the file");
    top.AllowOnly({"outfits", "pagePrices"});
    const json& list = top.Array("outfits");
    // The exact count also guarantees that the page check below finds every index it looks up in
    // out.
    if (list.size() != OutfitCatalogue::kCount)
        top.Fail("outfits", "needs exactly " + std::to_string(OutfitCatalogue::kCount) + " outfits, has " +
                                std::to_string(list.size()));
    std::set<std::string> names;
    for (size_t i = 0; i < list.size(); ++i) {
        std::string entry = "outfit " + std::to_string(i);
        JsonFields f(list[i], file, entry);
        f.AllowOnly({"id", "nameOutfit", "idAnim", "skin", "hpAdded", "hpUpgraded", "costUpgrade", "mission",
                     "pieces"});
        OutfitTemplate o;
        o.id = f.Int("id");
        // Get(id) indexes the vector directly, so an outfit's id has to equal its position.
        if (o.id != static_cast<int>(i))
            f.Fail("id", "must be " + std::to_string(i) + " (its place in the list)");
        o.nameOutfit = f.String("nameOutfit");
        // insert reports false in second when the name is already in the set.
        if (!names.insert(o.nameOutfit).second)
            f.Fail("nameOutfit", "\"" + o.nameOutfit + "\" is used twice");
        o.idAnim = f.String("idAnim");
        o.skin = f.Color("skin");
        o.hpAdded = f.Int("hpAdded", 0, 100);
        o.hpUpgraded = f.Float("hpUpgraded", 0, 20);
        o.costUpgrade = f.Int("costUpgrade", 1, 100000);
        JsonFields m = f.Object("mission");
        m.AllowOnly({"kind", "target"});
        std::string kind = m.String("kind");
        size_t k = 0;
        while (k < kMissionNames.size() && kMissionNames[k] != kind) ++k;
        if (k == kMissionNames.size()) m.Fail("kind", "\"" + kind + "\" is not a mission kind");
        o.mission = static_cast<MissionToAchiveOutFit>(k);
        o.countMission = m.Int("target", 0, 10000000);
        // The range above lets 0 through for outfits with no mission; a real mission needs a
        // target of at least 1.
        if (o.mission != MissionToAchiveOutFit::None && o.countMission < 1)
            m.Fail("target", "must be at least 1 for a mission");
        const json& pieces = f.Array("pieces");
        if (pieces.empty()) f.Fail("pieces", "needs at least one piece");
        for (size_t p = 0; p < pieces.size(); ++p)
            o.pieces.push_back(ReadPiece(JsonFields(pieces[p], file, entry, "pieces." + std::to_string(p))));
        out.push_back(std::move(o));
    }
    // A page sold by the random unlock, or one whose every outfit has a mission to earn it by.
    const json& pages = top.Array("pagePrices");
    if (pages.size() != OutfitCatalogue::kPages)
        top.Fail("pagePrices", "needs one price for each of the " + std::to_string(OutfitCatalogue::kPages) +
                                   " pages, has " + std::to_string(pages.size()));
    for (size_t p = 0; p < pages.size(); ++p) {
        // Compared as long long so that a number too big for int is refused before get<int> could
        // narrow it.
        if (!pages[p].is_number_integer() || pages[p].get<long long>() < 0 || pages[p].get<long long>() > 1000000)
            top.Fail("pagePrices", "page " + std::to_string(p) + " must be a whole number from 0 to 1000000");
        prices.push_back(pages[p].get<int>());
        if (prices.back() != 0) continue;
        // A price of 0 means the page is not sold, so an outfit there without a mission could not
        // be earned. Page 1 covers outfits 6 to 11; the last two outfits, 18 and 19, lie on no
        // page and escape this check.
        for (size_t i = p * OutfitCatalogue::kPerPage; i < (p + 1) * OutfitCatalogue::kPerPage; ++i)
            if (out[i].mission == MissionToAchiveOutFit::None)
                top.Fail("pagePrices", "page " + std::to_string(p) + " has no price, so outfit " +
                                           std::to_string(i) + " needs a mission");
    }
}

} // namespace

// A negative value becomes a huge size_t in the cast, so one comparison covers both ends of the
// range. The view points at a string literal and stays valid for the whole run.
std::string_view MissionName(MissionToAchiveOutFit m) {
    auto i = static_cast<size_t>(m);
    return i < kMissionNames.size() ? kMissionNames[i] : "None";
}

std::string OutfitCatalogue::DefaultPath() { return ContentPath("data/outfits.json"); }

OutfitCatalogue OutfitCatalogue::LoadFile(const std::string& path) {
    OutfitCatalogue c;
    FromJson(ReadJsonFile(path), path, c.outfits_, c.pagePrices_);
    return c;
}

// Here file is only a label for error messages; nothing is opened under that name.
OutfitCatalogue OutfitCatalogue::LoadText(std::string_view text, const std::string& file) {
    OutfitCatalogue c;
    FromJson(ParseJsonText(text, file), file, c.outfits_, c.pagePrices_);
    return c;
}

} // namespace game
