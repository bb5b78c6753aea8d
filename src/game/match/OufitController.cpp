/*
 * Turns an outfit template into sprite pieces and hangs them on a figure's body parts. Create
 * builds the pieces under a root object of their own, and Fasten then moves each one onto the
 * matching part of the rig. The fastening, skin, helmet and health steps reach the figure through
 * stickMan, so it has to be set after Create and before them, as DressFighter does. Once fastened,
 * the pieces no longer hang under the root, and outfitParts is how the later steps find them.
 */
#include "game/match/OufitController.h"

#include "engine/core/World.h"
#include "engine/draw/SpriteRenderer.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/combat/CombatMarkers.h"
#include "game/combat/FighterBuilder.h"
#include "game/combat/StickMan.h"
#include "game/content/FighterTemplate.h"
#include "game/content/GameContent.h"

namespace game {

using namespace engine;

OufitController* OufitController::Create(const OutfitTemplate& t, Transform* parent) {
    World& w = parent ? *parent->gameObject()->world() : *World::current();
    GameObject* root = w.CreateObject("outfit" + std::to_string(t.id), parent);
    auto* c = root->AddComponent<OufitController>();
    c->templateId_ = t.id;
    c->idAnim = t.idAnim;
    c->skin = t.skin;
    c->nameOutfit = t.nameOutfit;
    c->hpAdded = t.hpAdded;
    c->hpUpgraded = t.hpUpgraded;
    c->costUpgrade = t.costUpgrade;
    for (const OutfitPieceTemplate& p : t.pieces) {
        GameObject* piece = w.CreateObject(p.name, root->transform());
        OutfitPart part;
        part.bodyPart_StickMan = p.part;
        part.bodyPart = piece->transform();
        part.at = p.at;
        part.rotation = p.rotation;
        part.order = p.order;
        for (const OutfitShape& s : p.shapes) {
            auto* r = piece->AddComponent<SpriteRenderer>(s.shape, s.color);
            part.shapes.push_back(r);
            part.shapeOrders.push_back(s.order);
        }
        part.sprite = part.shapes.empty() ? nullptr : part.shapes.front();
        // A negative count marks a plain piece. Zero still makes a helmet, with body, collider and
        // Helmet component.
        if (p.countBlockArrow >= 0) {
            piece->tag = "Helmet";
            piece->layer = CombatData::Get().tuning.fighterLayer;
            auto* rb = piece->AddComponent<Rigidbody2D>();
            rb->SetMass(0.4f);
            rb->SetConstraints(RigidbodyConstraints2D::FreezeAll);
            piece->AddComponent<CircleCollider2D>()->SetRadius(p.helmetRadius);
            piece->AddComponent<Helmet>()->countBlockArrow = p.countBlockArrow;
        }
        // Stored last because push_back copies the part; anything set on it afterwards would be
        // lost.
        c->outfitParts.push_back(part);
    }
    return c;
}

StickMan* OufitController::Wearer() const {
    return stickMan ? stickMan->gameObject()->GetComponent<StickMan>() : nullptr;
}

// Does nothing without a rig, and skips pieces whose body part the rig lacks. Placement and
// sorting are set outright, not added to, so fastening again does not pile up offsets.
void OufitController::Fasten(bool ui, int raise) {
    FighterParts* rig = stickMan ? stickMan->gameObject()->GetComponent<FighterParts>() : nullptr;
    if (!rig) return;
    for (OutfitPart& p : outfitParts) {
        Transform* target = rig->Part(p.bodyPart_StickMan);
        if (!target || !p.bodyPart) continue;
        // Each piece is authored in its body part's own frame, so it lands where the part is.
        p.bodyPart->SetParent(target, false);
        // Torso pieces are authored from the hip, like the torso's own shape.
        float y = p.at.y - (p.bodyPart_StickMan == BodyPart_StickMan::Torso ? rig->torsoAboveHip : 0.0f);
        // With torsoAboveHip at 0.3, a torso piece authored at y 0.5 lands at 0.2; on other parts
        // it stays at 0.5.
        p.bodyPart->SetLocalPosition({p.at.x, y, 0});
        p.bodyPart->SetLocalRotation(p.rotation);
        p.bodyPart->SetLocalScale({1, 1, 1});
        int base = 0;
        if (auto* partSprite = target->gameObject()->GetComponent<SpriteRenderer>())
            base = partSprite->sortingOrder;
        for (size_t i = 0; i < p.shapes.size(); ++i) {
            SpriteRenderer* r = p.shapes[i];
            // Part at 10, piece 2, shape 1 and raise 100 give 113. A body part without a sprite
            // counts as 0.
            r->sortingOrder = base + p.order + p.shapeOrders[i] + raise;
            if (ui) r->SetSortingLayer(LAYER_NAME);
        }
        p.bodyPart->gameObject()->SetActive(true);
    }
}

void OufitController::SetOutfit() {
    Fasten(false, 0);
    SetSkinStickMan();
}

void OufitController::SetSkinStickMan() {
    if (auto* rig = stickMan ? stickMan->gameObject()->GetComponent<FighterParts>() : nullptr)
        rig->SetSkinStickMan(skin);
}

// Takes the first head piece that has a Rigidbody2D, which Create gives to helmets alone, so hats
// and hair are passed over. The link is set both ways, between fighter and helmet.
void OufitController::AddHelmet() {
    StickMan* man = Wearer();
    if (!man) return;
    for (OutfitPart& p : outfitParts) {
        if (p.bodyPart_StickMan != BodyPart_StickMan::Head || !p.bodyPart) continue;
        if (!p.bodyPart->gameObject()->GetComponent<Rigidbody2D>()) continue;
        man->helmet = p.bodyPart->gameObject();
        if (auto* h = man->helmet->GetComponent<Helmet>()) h->stickMan = man;
        return;
    }
}

// Adds on every call, so call it once per dressing.
void OufitController::AddHp() {
    if (StickMan* man = Wearer()) man->hp += static_cast<float>(hpAdded);
}

// The argument is an amount added to each sorting order, not a layer; the layer itself comes from
// LAYER_NAME.
void OufitController::SetOutfitUI(int sortingLayer) { Fasten(true, sortingLayer); }

void OufitController::DeactiveOutfitUI() {
    for (OutfitPart& p : outfitParts)
        if (p.bodyPart) p.bodyPart->gameObject()->SetActive(false);
}

// The pieces hang on the fighter's body, so destroying the root alone would leave them there.
void OufitController::DestroyOutfit() {
    for (OutfitPart& p : outfitParts)
        if (p.bodyPart) Destroy(p.bodyPart->gameObject());
    outfitParts.clear();
    Destroy(gameObject());
}

// Moves the pieces from the limbs to the fighter's root, so they stop following the limbs.
void OufitController::ReleaseOutfit() {
    if (!stickMan) return;
    for (OutfitPart& p : outfitParts)
        if (p.bodyPart) p.bodyPart->SetParent(stickMan, true);
}

const std::vector<OutfitOfPlayer*>& OutfitsOfPlayers() {
    static std::vector<OutfitOfPlayer> entries;
    static std::vector<OutfitOfPlayer*> list;
    if (list.empty()) {
        const OutfitCatalogue& c = GameContent::Get().outfits;
        // Sized in full before addresses are taken, since growing it later would leave the
        // pointers in list dangling.
        entries.resize(static_cast<size_t>(c.size()));
        for (int i = 0; i < c.size(); ++i) {
            entries[static_cast<size_t>(i)].outfit = &c.Get(i);
            list.push_back(&entries[static_cast<size_t>(i)]);
        }
    }
    return list;
}

OufitController* DressFighter(StickMan* fighter, const OutfitTemplate& t, bool addHealth, int upgradeLevel) {
    if (!fighter) return nullptr;
    OufitController* o = OufitController::Create(t, fighter->transform());
    o->stickMan = fighter->transform();
    o->SetOutfit();
    o->AddHelmet();
    if (addHealth) {
        o->AddHp();
        // With hpAdded 20, hpUpgraded 5 and level 3, the fighter gains 20 + 15 = 35. Without
        // addHealth the level has no effect.
        if (upgradeLevel > 0) fighter->hp += o->hpUpgraded * static_cast<float>(upgradeLevel);
    }
    if (auto* rig = fighter->gameObject()->GetComponent<FighterParts>()) rig->outfit = o;
    return o;
}

} // namespace game
