// The menu archer's bones, body and outfit skins.
#include "game/presentation/MenuArcher.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "game/content/BowCatalogue.h"
#include "game/content/FighterTemplate.h"
#include "game/content/GameContent.h"
#include "game/content/OutfitCatalogue.h"
#include "game/presentation/MenuArcherRig.h"
#include "game/presentation/SkeletonGraphicAnimtion.h"

namespace game::menuarcher {

using engine::Attachment;
using engine::Color;
using engine::Shape;
using engine::ShapeKind;
using engine::ShapePart;
using engine::SkeletonData;
using engine::Skin;
using engine::Vec2;

namespace {

// Indexed by the value of BodyPart_StickMan, so the order must match that enum. The same names
// serve as bone and slot names in kSlots.
constexpr const char* kPartNames[] = {"Head",       "Torso",      "R_ArmLower", "R_ArmUpper",
                                      "L_ArmLower", "L_ArmUpper", "R_LegUpper", "R_LegLower",
                                      "R_Foot",     "L_LegUpper", "L_LegLower", "L_Foot"};
constexpr Color kEye = Color::Rgb(0xf4f1e8);

const char* PartName(BodyPart_StickMan p) { return kPartNames[static_cast<int>(p)]; }

// Back to front, as the stage sorts a fighter: far limbs, torso, bow and arrow, head, near limbs.
// A part's "Wear" slot carries the outfit's pieces on it; torso pieces sorted behind the body go
// to "TorsoBack", those over the near legs to "TorsoOver".
struct SlotSpec {
    const char* name;
    const char* bone;
};
// Every slot name that SetBody and WearSlot produce must have a row here, since the skins find
// their slots by name.
constexpr SlotSpec kSlots[] = {
    {"TorsoBack", "Torso"},
    {"L_ArmUpper", "L_ArmUpper"},
    {"L_ArmLower", "L_ArmLower"},
    {"L_LegUpper", "L_LegUpper"},
    {"L_LegLower", "L_LegLower"},
    {"L_Foot", "L_Foot"},
    {"L_ArmUpperWear", "L_ArmUpper"},
    {"L_ArmLowerWear", "L_ArmLower"},
    {"L_LegUpperWear", "L_LegUpper"},
    {"L_LegLowerWear", "L_LegLower"},
    {"L_FootWear", "L_Foot"},
    {"Torso", "Torso"},
    {"TorsoWear", "Torso"},
    {kBowSlot, kBowHandBone},
    {kStringSlot, kBowHandBone},
    {kArrowSlot, kNockBone},
    {"Head", "Head"},
    {"HeadWear", "Head"},
    {"R_LegUpper", "R_LegUpper"},
    {"R_LegLower", "R_LegLower"},
    {"R_Foot", "R_Foot"},
    {"R_LegUpperWear", "R_LegUpper"},
    {"R_LegLowerWear", "R_LegLower"},
    {"R_FootWear", "R_Foot"},
    {"TorsoOver", "Torso"},
    {"R_ArmUpper", "R_ArmUpper"},
    {"R_ArmLower", "R_ArmLower"},
    {"R_ArmUpperWear", "R_ArmUpper"},
    {"R_ArmLowerWear", "R_ArmLower"},
};

std::string WearSlot(const OutfitPieceTemplate& p) {
    // Order -1 goes to TorsoBack, 0 and 1 to TorsoWear, 2 and above to TorsoOver. On other parts
    // the order only sorts pieces within their one slot.
    if (p.part == BodyPart_StickMan::Torso) return p.order < 0 ? "TorsoBack" : p.order >= 2 ? "TorsoOver" : "TorsoWear";
    return std::string(PartName(p.part)) + "Wear";
}

// Counter-clockwise with y up: (1, 0) turned by 90 degrees becomes (0, 1).
Vec2 Turn(Vec2 v, float deg) {
    float c = std::cos(deg * engine::kDeg2Rad), s = std::sin(deg * engine::kDeg2Rad);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}

// A piece's shape moved from the piece's frame into its body part's.
Shape Placed(Shape s, Vec2 at, float rotation) {
    // Inner points and centre are turned separately, which equals turning their sum. Kinds without
    // a direction, such as the circle, need only their centre turned.
    if (rotation != 0) {
        switch (s.kind) {
        case ShapeKind::Capsule:
            s.a = Turn(s.a, rotation);
            s.b = Turn(s.b, rotation);
            break;
        case ShapeKind::Polygon:
            for (Vec2& q : s.points) q = Turn(q, rotation);
            break;
        case ShapeKind::Arc:
            s.startAngle += rotation;
            s.endAngle += rotation;
            break;
        case ShapeKind::Box:
        // A size cannot express a tilt, so a turned box becomes a polygon of its four corners. For
        // a box of 4 by 2 turned by 90 degrees, the corner (-2, -1) lands on (1, -2).
        case ShapeKind::RoundedBox: {
            Vec2 h = s.size * 0.5f;
            s.points = {Turn({-h.x, -h.y}, rotation), Turn({h.x, -h.y}, rotation), Turn({h.x, h.y}, rotation),
                        Turn({-h.x, h.y}, rotation)};
            s.kind = ShapeKind::Polygon;
            break;
        }
        default:
            break;
        }
        s.center = Turn(s.center, rotation);
    }
    // Added after the turn, so the offset is measured along the body part's axes, not the piece's.
    s.center = s.center + at;
    return s;
}

// The bare body in one colour, attachments named like their slots.
void SetBody(SkeletonData& data, Skin& skin, const FighterRig& g, Color body) {
    // FindSlot needs the slots to exist already, which is why Build adds them before any skin.
    auto capsule = [&](const char* slot, Vec2 a, Vec2 b, float width) {
        skin.SetAttachment(data.FindSlot(slot), Attachment(slot, Shape::Capsule(a, b, width), body));
    };
    // The right arm shares bowArmLength equally between its two bones, while each left arm bone
    // has the full armSegment.
    float half = g.bowArmLength * 0.5f;
    capsule("Torso", {0, 0}, {0, g.torsoLength}, g.torsoWidth);
    capsule("R_ArmUpper", {0, 0}, {half, 0}, g.limbWidth);
    capsule("R_ArmLower", {0, 0}, {half, 0}, g.limbWidth);
    capsule("L_ArmUpper", {0, 0}, {g.armSegment, 0}, g.limbWidth);
    capsule("L_ArmLower", {0, 0}, {g.armSegment, 0}, g.limbWidth);
    for (const char* side : {"L_", "R_"}) {
        std::string s = side;
        // The upper leg runs along its bone's -y and the lower leg along +y, so these signs have
        // to agree with the bone angles that Solve gives.
        capsule((s + "LegUpper").c_str(), {0, 0}, {0, -g.legSegment}, g.limbWidth);
        capsule((s + "LegLower").c_str(), {0, 0}, {0, g.legSegment}, g.limbWidth);
        capsule((s + "Foot").c_str(), {0, 0}, {g.footLength, 0}, g.limbWidth);
    }
    // The circle's centre lies one radius above the bone, so the head rests on its origin. With a
    // radius of 1 the eye sits at (0.5, 1.18), towards +x and a little above the middle, well
    // inside the outline.
    float r = g.headRadius;
    std::vector<ShapePart> head{{Shape::Circle(r, {0, r}), body},
                                {Shape::Circle(r * 0.16f, {r * 0.5f, r * 1.18f}), kEye}};
    skin.SetAttachment(data.FindSlot("Head"), Attachment("Head", std::move(head)));
}

void SetOutfit(SkeletonData& data, Skin& skin, const FighterRig& g, const OutfitTemplate& t) {
    // The body fills the plain part slots and the pieces only the wear slots, so neither replaces
    // the other.
    SetBody(data, skin, g, t.skin);
    struct Piece {
        std::string slot;
        int order;
        const OutfitPieceTemplate* p;
    };
    std::vector<Piece> pieces;
    for (const OutfitPieceTemplate& p : t.pieces) pieces.push_back({WearSlot(p), p.order, &p});
    // Stable, so pieces of equal order keep the catalogue's order from one build to the next.
    std::stable_sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) { return a.order < b.order; });
    std::vector<std::string> done;
    // Each slot gets one attachment, so all pieces sharing a slot are merged into it. With
    // HeadWear at order 0, TorsoWear at 1 and HeadWear at 3, the first pass joins both head pieces
    // and the third is skipped.
    for (const Piece& first : pieces) {
        if (std::find(done.begin(), done.end(), first.slot) != done.end()) continue;
        done.push_back(first.slot);
        std::vector<ShapePart> parts;
        for (const Piece& q : pieces) {
            if (q.slot != first.slot) continue;
            std::vector<const OutfitShape*> shapes;
            for (const OutfitShape& s : q.p->shapes) shapes.push_back(&s);
            std::stable_sort(shapes.begin(), shapes.end(),
                             [](const OutfitShape* a, const OutfitShape* b) { return a->order < b->order; });
            // Shape order counts only within its own piece: every shape of a lower piece comes
            // before those of the next, whatever their own numbers.
            for (const OutfitShape* s : shapes) parts.push_back({Placed(s->shape, q.p->at, q.p->rotation), s->color});
        }
        skin.SetAttachment(data.FindSlot(first.slot), Attachment(first.slot, std::move(parts)));
    }
}

std::string TwoDigits(int n) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", n);
    return buf;
}

} // namespace

engine::Rect Frame() { return {-2.2f, -0.1f, 5.6f, 6.6f}; }

std::shared_ptr<SkeletonData> Build(const FighterRig& rig, const OutfitCatalogue& outfits, const BowCatalogue& bows,
                                    Color body) {
    auto data = std::make_shared<SkeletonData>();
    const Measures m(rig);
    // The default pose gives the setup position of each bone. The same measures go on to the
    // weapons and animations, so all three share one set of proportions.
    const BoneValues setup = Solve(m, PoseParams{});
    // A negative parent index marks a root, which is added with an empty parent name.
    for (int b = 0; b < kBoneCount; ++b)
        data->AddBone(BoneName(b), ParentOf(b) < 0 ? "" : BoneName(ParentOf(b)), setup.bone[b]);
    for (const SlotSpec& s : kSlots) {
        // The weapon slots start with the default bow; the string at rest.
        std::string setupName = s.name == std::string_view(kBowSlot)     ? SkeletonGraphicAnimtion::BowAttachment("0")
                                : s.name == std::string_view(kArrowSlot) ? SkeletonGraphicAnimtion::ArrowAttachment("0")
                                : s.name == std::string_view(kStringSlot) ? StringAttachment(0)
                                                                         : std::string(s.name);
        // Any other slot asks for an attachment of its own name, the name SetBody and SetOutfit
        // register. A wear slot therefore has something to show only in a skin with pieces on it.
        data->AddSlot(s.name, s.bone, setupName);
    }
    SetBody(*data, data->defaultSkin(), rig, body);
    // Gets no attachments of its own; the bare body lives in the default skin.
    data->AddSkin("empty");
    for (const OutfitTemplate& t : outfits.all()) {
        Skin& skin = data->AddSkin(SkeletonGraphicAnimtion::SkinName(t.idAnim));
        SetOutfit(*data, skin, rig, t);
        // The in-match figures name skins by the slot id.
        std::string byId = "set" + TwoDigits(t.id + 1);
        // Slot id 0 gives "set01" and id 9 gives "set10". When the animation id already led to
        // that name, a second skin would only repeat it.
        if (byId != skin.name()) data->AddSkin(byId).AddSkin(skin);
    }
    AddWeapons(*data, m, bows);
    AddAnimations(*data, m);
    return data;
}

const std::shared_ptr<const SkeletonData>& Shared() {
    // Built on the first call and kept until the program ends, so later changes to the content do
    // not reach it.
    static const std::shared_ptr<const SkeletonData> shared = [] {
        const GameContent& content = GameContent::Get();
        const CombatData& combat = CombatData::Get();
        const FighterTemplate* player = combat.Find("player");
        // The fixed colour stands in when the combat data has no "player" template.
        Color body = player ? player->body : Color::Rgb(0x2f3b52);
        return std::shared_ptr<const SkeletonData>(Build(combat.rig, content.outfits, content.bows, body));
    }();
    return shared;
}

} // namespace game::menuarcher
