#include "game/combat/FighterBuilder.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/Physics.h"
#include "game/combat/CombatEffects.h"
#include "game/combat/CombatMarkers.h"
#include "game/combat/StickManAnimation.h"

namespace game {

using namespace engine;

namespace {

using BP = BodyPart_StickMan;

// Drawing order: the far limbs behind the torso, the near ones in front.
constexpr int kOrderFar = 4, kOrderTorso = 5, kOrderHead = 6, kOrderNear = 7, kOrderStand = 3;

struct Builder {
    World& w;
    const char* tag;
    int layer;
    StickMan* man = nullptr;
    FighterParts* rig = nullptr;

    GameObject* Node(const char* name, Transform* parent, Vec2 at) {
        GameObject* o = w.CreateObject(name, parent);
        o->transform()->SetLocalPosition({at.x, at.y, 0});
        return o;
    }

    // A body part: a held-still dynamic body with a solid collider and its marker.
    Rigidbody2D* Part(GameObject* o, BP which, float mass) {
        o->tag = tag;
        o->layer = layer;
        auto* rb = o->AddComponent<Rigidbody2D>();
        rb->SetMass(mass);
        rb->SetAngularDrag(0.6f);
        rb->SetDrag(0.05f);
        rb->SetConstraints(RigidbodyConstraints2D::FreezeAll);
        o->AddComponent<BodyPart>()->stickMan = man;
        // Arrows that strike stick here: room for them up front, not in the middle of play.
        o->transform()->ReserveChildren(32);
        rig->body[static_cast<size_t>(which)] = o->transform();
        rig->bodies[static_cast<size_t>(which)] = rb;
        return rb;
    }

    // A limb segment from the pivot along `dir` (a unit axis), `length` long.
    Rigidbody2D* Limb(GameObject* o, BP which, Vec2 dir, float length, float width, float mass, Color c,
                      int order) {
        Rigidbody2D* rb = Part(o, which, mass);
        auto* col = o->AddComponent<CapsuleCollider2D>();
        bool vertical = dir.x == 0;
        col->SetDirection(vertical ? CapsuleDirection2D::Vertical : CapsuleDirection2D::Horizontal);
        col->SetSize(vertical ? Vec2{width, length + width} : Vec2{length + width, width});
        col->SetOffset(dir * (length * 0.5f));
        auto* sprite = o->AddComponent<SpriteRenderer>(Shape::Capsule({0, 0}, dir * length, width), c);
        sprite->sortingOrder = order;
        rig->spriteBody.push_back(sprite);
        return rb;
    }

    void Hinge(Rigidbody2D* child, Rigidbody2D* parent, Vec2 anchor, Vec2 connectedAnchor, float limit) {
        auto* j = child->gameObject()->AddComponent<HingeJoint2D>();
        j->SetConnectedBody(parent);
        j->SetAutoConfigureConnectedAnchor(false);
        j->SetAnchor(anchor);
        j->SetConnectedAnchor(connectedAnchor);
        // Symmetric limits hold whichever way the fighter faces.
        if (limit > 0) {
            j->SetUseLimits(true);
            j->SetLimits({-limit, limit});
        }
    }
};

GameObject* HiddenEffect(const Prefab& prefab, Transform* parent, Vec2 at) {
    GameObject* o = Instantiate(prefab, parent);
    o->transform()->SetLocalPosition({at.x, at.y, 0});
    o->SetActive(false);
    return o;
}

} // namespace

void FighterParts::SetSkinStickMan(Color color) {
    for (SpriteRenderer* r : spriteBody) r->color = color;
    for (SpriteRenderer* r : torsoSprite) r->color = color;
}

StickMan* BuildFighter(const FighterTemplate& t, Transform* parent, FighterFactory attach,
                       const FighterOptions& options) {
    const CombatData& data = options.data ? *options.data : CombatData::Get();
    const FighterRig& g = data.rig;
    World& w = parent ? *parent->gameObject()->world() : *World::current();
    const char* tag = options.isPlayer ? "Player" : "Enemy";
    int layer = data.tuning.fighterLayer;
    // Parts of one figure, and of two, must not push each other apart when they fall.
    w.Service<Physics>().IgnoreLayerCollision(layer, layer);
    // Box2D's time of impact, a sixth of a level's time for ragdolls, only while a part is fast
    // enough to cross a ledge (0.42 thick) in a step: a body thrown off the stage still meets the walls.
    w.Service<Physics>().continuousSpeed = 20.0f;

    GameObject* root = w.CreateObject(t.name, parent);
    root->SetActive(false); // every Awake waits until the figure is whole
    root->tag = tag;
    root->layer = layer;
    root->transform()->SetLocalPosition({t.position.x, t.position.y, 0});

    auto* rig = root->AddComponent<FighterParts>();
    StickMan* man = attach(root);
    auto* anim = root->AddComponent<StickManAnimation>();
    Builder b{w, tag, layer, man, rig};

    const float shoulder = g.shoulderY, seg = g.armSegment, leg = g.legSegment, lw = g.limbWidth;
    const float halfBowArm = g.bowArmLength * 0.5f;

    Transform* body = b.Node("Body", root->transform(), {})->transform();
    // The torso's origin is the chest (the shoulder line): the computer aims two units below it, so
    // its exact shots meet the body. Everything on the torso is placed from the hip, less this.
    const float chest = g.shoulderY;
    auto fromHip = [chest](Vec2 p) { return Vec2{p.x, p.y - chest}; };
    rig->torsoAboveHip = chest;
    GameObject* torso = b.Node("Torso", body, {0, chest});
    Rigidbody2D* torsoRb = b.Part(torso, BP::Torso, 4.0f);
    {
        auto* col = torso->AddComponent<CapsuleCollider2D>();
        col->SetSize({g.torsoWidth, g.torsoLength + g.torsoWidth});
        col->SetOffset(fromHip({0, g.torsoLength * 0.5f}));
        auto* s = torso->AddComponent<SpriteRenderer>(
            Shape::Capsule(fromHip({0, 0}), fromHip({0, g.torsoLength}), g.torsoWidth), t.body);
        s->sortingOrder = kOrderTorso;
        rig->torsoSprite.push_back(s);
    }
    Transform* tt = torso->transform();

    // Head on a neck pivot the bow tilts.
    GameObject* headParent = b.Node("headParent", tt, fromHip({0, g.torsoLength + g.neck}));
    GameObject* head = b.Node("Head", headParent->transform(), {});
    Rigidbody2D* headRb = b.Part(head, BP::Head, 2.0f);
    {
        auto* col = head->AddComponent<CircleCollider2D>();
        col->SetRadius(g.headRadius);
        col->SetOffset({0, g.headRadius});
        auto* s = head->AddComponent<SpriteRenderer>(Shape::Circle(g.headRadius, {0, g.headRadius}), t.head);
        s->sortingOrder = kOrderHead;
        rig->spriteBody.push_back(s);
        // An eye towards the target, so the facing reads at a glance.
        float r = g.headRadius;
        head->AddComponent<SpriteRenderer>(Shape::Circle(r * 0.16f, {r * 0.5f, r * 1.18f}),
                                           Color::Rgb(0xf4f1e8))
            ->sortingOrder = kOrderHead;
    }
    b.Hinge(headRb, torsoRb, {}, fromHip({0, g.torsoLength + g.neck}), 40);

    // The bow arm: straight from the shoulder to the bow hand.
    GameObject* bowArm = b.Node("armToBowParent", tt, fromHip({0, shoulder}));
    GameObject* bowArmUpper = b.Node("armToBowUpperParent", bowArm->transform(), {halfBowArm, 0});
    GameObject* bowArmLower = b.Node("armToBowLowerParent", bowArm->transform(), {});
    Rigidbody2D* rArmLower = b.Limb(b.Node("R_ArmLower", bowArmUpper->transform(), {}), BP::R_ArmLower,
                                    {1, 0}, halfBowArm, lw, 0.5f, t.bowHand, kOrderNear);
    Rigidbody2D* rArmUpper = b.Limb(b.Node("R_ArmUpper", bowArmLower->transform(), {}), BP::R_ArmUpper,
                                    {1, 0}, halfBowArm, lw, 0.6f, t.bowHand, kOrderNear);
    b.Hinge(rArmUpper, torsoRb, {}, fromHip({0, shoulder}), 0);
    b.Hinge(rArmLower, rArmUpper, {}, {halfBowArm, 0}, 150);

    // The drawing arm: two segments the bow solves from shoulder to string.
    GameObject* drawLower = b.Node("armToLineBowLowerParent", tt, fromHip({0, shoulder}));
    GameObject* drawUpper = b.Node("armToLineBowUpperParent", tt, fromHip({seg, shoulder}));
    Rigidbody2D* lArmUpper = b.Limb(b.Node("L_ArmUpper", drawLower->transform(), {}), BP::L_ArmUpper, {1, 0},
                                    seg, lw, 0.6f, t.body, kOrderFar);
    Rigidbody2D* lArmLower = b.Limb(b.Node("L_ArmLower", drawUpper->transform(), {}), BP::L_ArmLower, {1, 0},
                                    seg, lw, 0.5f, t.body, kOrderFar);
    b.Hinge(lArmUpper, torsoRb, {}, fromHip({0, shoulder}), 0);
    b.Hinge(lArmLower, lArmUpper, {}, {seg, 0}, 150);
    // The arms take no part in physics while the fighter stands: they move with the bow, and a
    // raised bow arm must not shield the head. Death makes them simulated (StickMan::Active).
    for (Rigidbody2D* arm : {rArmLower, rArmUpper, lArmUpper, lArmLower}) arm->SetSimulated(false);

    GameObject* bowParent = b.Node("bowParent", tt, fromHip(g.bowParent));
    GameObject* smallFire = b.Node("effectSmallFireParent", tt, fromHip({0, g.torsoLength * 0.45f}));
    GameObject* deadFire = b.Node("effectDeadFireParent", tt, fromHip({0, 0.3f}));

    // Legs: hips ride on the torso, ankles stay on the body root; the knee is solved between.
    struct Side {
        const char *upper, *lower, *foot;
        BP u, l, f;
        float sign;
        int order;
        Color c;
    };
    const Side sides[] = {{"L_LegUpper", "L_LegLower", "L_Foot", BP::L_LegUpper, BP::L_LegLower, BP::L_Foot,
                           -1, kOrderFar, t.body},
                          {"R_LegUpper", "R_LegLower", "R_Foot", BP::R_LegUpper, BP::R_LegLower, BP::R_Foot,
                           1, kOrderNear, t.body}};
    Transform* legs[4] = {};
    for (int i = 0; i < 2; ++i) {
        const Side& s = sides[i];
        Vec2 hip = fromHip({s.sign * g.hipSpread, 0});
        GameObject* up = b.Node(s.upper, tt, hip);
        GameObject* lo = b.Node(s.lower, body, {s.sign * g.ankleSpread, g.ankleY});
        // The foot beside the shin, not under it: it stays flat while the knee bends.
        GameObject* foot = b.Node(s.foot, body, {s.sign * g.ankleSpread, g.ankleY});
        Rigidbody2D* upRb = b.Limb(up, s.u, {0, -1}, leg, lw, 0.8f, s.c, s.order);
        Rigidbody2D* loRb = b.Limb(lo, s.l, {0, 1}, leg, lw, 0.6f, s.c, s.order);
        Rigidbody2D* footRb = b.Limb(foot, s.f, {1, 0}, g.footLength, lw, 0.3f, s.c, s.order);
        b.Hinge(upRb, torsoRb, {}, hip, 110);
        b.Hinge(loRb, upRb, {0, leg}, {0, -leg}, 140);
        b.Hinge(footRb, loRb, {}, {}, 35);
        legs[i * 2] = up->transform();
        legs[i * 2 + 1] = lo->transform();
    }

    // Overlays, hidden until used.
    man->effectShield = HiddenEffect(CombatEffects::kShield, body, {0, 0.15f});
    if (auto* shield = man->effectShield->GetComponent<Shield>()) shield->stickMan = man;
    man->effectFreeze = HiddenEffect(CombatEffects::kFreeze, body, {});
    man->effectHeal = CombatEffects::Particles(HiddenEffect(CombatEffects::kHeal, body, {0, 0.2f}));

    // Child 1: the ledge the fighter stands on.
    GameObject* stand = b.Node("Stand", root->transform(), {0.1f, g.ankleY - lw * 0.5f});
    stand->transform()->ReserveChildren(32); // misses stick in the ledge too
    {
        auto* slab = stand->AddComponent<SpriteRenderer>(Shape::RoundedBox({2.7f, 0.42f}, 0.14f, {0, -0.21f}),
                                                         Color::Rgb(0x6b5a4a));
        slab->sortingOrder = kOrderStand;
        auto* top = stand->AddComponent<SpriteRenderer>(Shape::RoundedBox({2.8f, 0.14f}, 0.07f, {0, -0.05f}),
                                                        Color::Rgb(0x7cbf5a));
        top->sortingOrder = kOrderStand;
        // Solid, so a ragdoll lands on its own ledge; arrows stick in it as in the ground.
        stand->tag = "Ground";
        // A kinematic body: a patrolling fighter carries its ledge, which moves the body rather
        // than rebuilding a static one at every step.
        stand->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
        auto* col = stand->AddComponent<BoxCollider2D>();
        col->SetSize({2.7f, 0.42f});
        col->SetOffset({0, -0.21f});
        stand->SetActive(options.showStand);
    }
    rig->stand = stand->transform();

    // The fighter's own references.
    man->isPlayer = options.isPlayer;
    man->hp = man->curHp = t.hp;
    man->speed = t.speed;
    man->minXAndMinY = t.minXAndMinY;
    man->maxXAndMaxY = t.maxXAndMaxY;
    man->headParent = headParent->transform();
    man->armToBowParent = bowArm->transform();
    man->armToBowUpperParent = bowArmUpper->transform();
    man->armToBowLowerParent = bowArmLower->transform();
    man->armToLineBowLowerParent = drawLower->transform();
    man->armToLineBowUpperParent = drawUpper->transform();
    man->bowParent = bowParent->transform();
    man->effectSmallFireParent = smallFire->transform();
    man->effectDeadFireParent = deadFire->transform();
    man->audioSource = root->AddComponent<AudioSource>();
    man->stickManAnimation = anim;
    man->bodyPart.assign(rig->bodies.begin(), rig->bodies.end());
    man->SetFacing(options.dirFire);

    anim->stickMan = man;
    anim->torso = tt;
    anim->L_LegUpper = legs[0];
    anim->L_LegLower = legs[1];
    anim->R_LegUpper = legs[2];
    anim->R_LegLower = legs[3];
    anim->speed = t.breathSpeed;
    anim->speedAngle = t.breathSpeedAngle;
    anim->r0 = leg;
    // Knees solved before the joints are built, so each knee's two ends meet.
    anim->CaculateLLeg();
    anim->CaculateRLeg();

    root->SetActive(true);
    return man;
}

} // namespace game
