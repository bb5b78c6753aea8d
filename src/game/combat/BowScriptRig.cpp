// The bow object built from its template: the pivot, the bow body with its
// anchors, the string and the look. Every number of the rig sits here.
#include <cmath>

#include "engine/core/World.h"
#include "engine/draw/SpriteRenderer.h"
#include "engine/physics/Collider2D.h"
#include "game/combat/Arrow.h"
#include "game/combat/BowScript.h"
#include "game/content/FighterTemplate.h"

namespace game {

using namespace engine;

namespace {

// In the bow body's frame: x along the arrow, the grip (the bow hand) at the
// origin, the string's rest line behind it.
constexpr float kHalfHeight = 1.3f; // half the distance between the string's ends
constexpr float kStringX = -0.35f;  // the string at rest
// The arrow lies a little off the line through the shoulder: above the bow arm
// on the screen (the bow's frame is mirrored in y), not hidden under it.
constexpr float kArrowY = -0.2f;
// Full draw: the nock comes back just behind the shoulder, so the drawing
// elbow rises behind the archer; the tip then stands a little past the bow.
constexpr float kFullDrawX = -0.6f;
constexpr float kLimbWidth = 0.13f;
constexpr int kBowOrder = 5; // the arrow on the string draws at 6, over the bow

// The circle through the grip and both string ends: its centre lies on the
// x axis at -R.
float LimbRadius() { return (kStringX * kStringX + kHalfHeight * kHalfHeight) / (-2 * kStringX); }

void BuildLook(World& w, Transform* shaft, const BowTemplate& t) {
    float r = LimbRadius();
    float tipDeg = std::atan2(kHalfHeight, r + kStringX) * kRad2Deg;
    GameObject* limbs = w.CreateObject("BowBody", shaft);
    Shape arc = Shape::Arc(r, -tipDeg, tipDeg, kLimbWidth);
    arc.center = {-r, 0};
    limbs->AddComponent<SpriteRenderer>(arc, t.look.bowColor)->sortingOrder = kBowOrder;
    // A lighter inner edge reads as a rounded limb.
    Shape inner = Shape::Arc(r - kLimbWidth * 0.3f, -tipDeg * 0.92f, tipDeg * 0.92f, kLimbWidth * 0.35f);
    inner.center = {-r, 0};
    GameObject* shine = w.CreateObject("BowShine", shaft);
    shine->AddComponent<SpriteRenderer>(inner, t.look.accentColor.WithAlpha(0.6f))->sortingOrder = kBowOrder;
    GameObject* grip = w.CreateObject("BowGrip", shaft);
    grip->AddComponent<SpriteRenderer>(Shape::RoundedBox({0.2f, 0.46f}, 0.08f, {-0.02f, 0}),
                                       t.look.accentColor)
        ->sortingOrder = kBowOrder;
    for (float s : {1.0f, -1.0f}) {
        GameObject* tip = w.CreateObject("BowTip", shaft);
        tip->transform()->SetLocalPosition({kStringX, s * kHalfHeight, 0});
        tip->AddComponent<SpriteRenderer>(Shape::Circle(0.085f), t.look.accentColor)->sortingOrder =
            kBowOrder;
    }
}

} // namespace

BowScript* BowScript::Create(const BowTemplate& t, Transform* bowParent) {
    World& w = bowParent ? *bowParent->gameObject()->world() : *World::current();
    const CombatData& data = CombatData::Get();
    GameObject* root = w.CreateObject("Bow", bowParent);
    root->transform()->SetLocalPosition({0, 0, 0});
    // Mirrored in y against the fighter: a bow angle θ shows at -θ, so a
    // positive θ aims down, as the launch speed -tan θ says, and the rest
    // pose at 55° hangs forward and down.
    root->transform()->SetLocalScale({1, -1, 1});
    auto* rb = root->AddComponent<Rigidbody2D>();
    rb->SetSimulated(false);
    rb->SetAngularDrag(0.5f);

    GameObject* centre = w.CreateObject("centre", root->transform());
    GameObject* shaft = w.CreateObject("BowShaft", root->transform());
    shaft->transform()->SetLocalPosition({data.rig.bowRadius, 0, 0});
    // Solid, so a dropped bow lands; it stays out of the bomb's layers.
    auto* box = shaft->AddComponent<BoxCollider2D>();
    box->SetSize({0.3f, 2 * kHalfHeight});
    box->SetOffset({-0.15f, 0});

    float half = data.tuning.arrowLength * 0.5f;
    auto anchor = [&](const char* name, Vec2 p) {
        GameObject* o = w.CreateObject(name, shaft->transform());
        o->transform()->SetLocalPosition({p.x, p.y, 0});
        return o->transform();
    };
    Transform* top = anchor("TopAnchor", {kStringX, kHalfHeight});
    Transform* bottom = anchor("BottomAnchor", {kStringX, -kHalfHeight});
    // The arrow's centre: at rest its nock is on the string; at full draw the
    // arrow starts from `armFollow`, where the aiming hint starts too.
    Transform* minDraw = anchor("MinDrawAnchor", {kStringX + half, kArrowY});
    Transform* maxDraw = anchor("MaxDrawAnchor", {kFullDrawX, kArrowY});
    Transform* follow = anchor("armFollow", {kFullDrawX, kArrowY});

    GameObject* string = w.CreateObject("BowString", shaft->transform());
    string->transform()->SetLocalPosition(top->localPosition());
    auto* line = string->AddComponent<LineRenderer>();
    line->SetWidth(0.035f);
    line->SetColor(Color::Rgb(0xf4efe2));
    line->sortingOrder = kBowOrder;
    BuildLook(w, shaft->transform(), t);

    auto* bow = root->AddComponent<BowScript>();
    bow->bowTemplate = &t;
    bow->damage = t.damage;
    bow->range = t.range;
    bow->maxAngle = t.maxAngle;
    bow->ratioPerForce = t.ratioPerForce;
    bow->maxForce = t.maxForce;
    bow->centre = centre->transform();
    bow->BowShaft = shaft->transform();
    bow->armFollow = follow;
    bow->TopAnchor = top;
    bow->BottomAnchor = bottom;
    bow->MinDrawAnchor = minDraw;
    bow->MaxDrawAnchor = maxDraw;
    bow->ArrowPrefab = &Arrow::kPrefab;
    bow->hintFire = &Arrow::kHintPrefab;
    bow->bowStringLineRenderer1 = line;
    bow->rigid = rb;
    bow->isAddItem = t.isAddItem;
    bow->isTrippleArrowTogether = t.isTrippleArrowTogether;
    bow->isDoubleArrowTogether = t.isDoubleArrowTogether;
    bow->isTrippleArrowDiscrete = t.isTrippleArrowDiscrete;
    bow->isDoubleArrowDiscrete = t.isDoubleArrowDiscrete;
    bow->isFireArrow = t.isFireArrow;
    bow->isIceArrow = t.isIceArrow;
    bow->isBombArrow = t.isBombArrow;
    bow->diffYToTrippleArrow = t.diffYToTrippleArrow;
    bow->diffAngleToTrippleArrow = t.diffAngleToTrippleArrow;
    bow->timeDie = t.timeDie;
    bow->timeFreeze = t.timeFreeze;
    bow->damageFreeze = t.damageFreeze;
    bow->idAnim = t.idAnim;
    bow->RenderBowString();
    return bow;
}

} // namespace game
