// Outfits on fighters: the campaign player and bosses dressed from the catalogue, their health,
// colour and helmet, and the helmet leaving a dying boss. Screenshots go to build/.../shots/.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/draw/Renderer.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/combat/CombatMarkers.h"
#include "game/combat/FighterBuilder.h"
#include "game/content/GameContent.h"
#include "game/match/BossController.h"
#include "game/match/MatchFixture.h"
#include "game/match/OufitController.h"

using namespace game;
using engine::PlayerPrefs;
using GPV = GamePlayVariable;

namespace {

// Starts campaigns with chosen preferences, or dresses and spawns fighters directly, then checks
// what the dressing left on the StickMan and its FighterParts: health, sprite colours, the parent
// of each piece, the helmet object. StartCampaign writes the preferences before Boot and then
// presses the campaign button, so a test sets its own preferences before calling it. CallBoss
// needs a campaign already running. Shot saves a picture to look at and compares nothing.
class Outfits : public matchtest::MatchTest {
  protected:
    void StartCampaign(int outfit, std::vector<int> levels = {}) {
        PlayerPrefs::SetInt(GPV::curOutfit, outfit);
        if (!levels.empty()) PlayerPrefs::SetIntList(GPV::outfitLevel, levels);
        Boot();
        // Queued after Boot and right before the button, so the match start is what draws them.
        engine::Random::ForceInts({99, 99}); // no barrier, no moving match
        UI().PressedModeCampainBtnMainPanel();
        Frames(2);
    }
    BossController* CallBoss() {
        // With the experience at expEnough the next call brings a boss instead of an enemy. A null
        // result means none was found after 1.6 seconds, so the caller asserts on it.
        GC().exp = static_cast<int>(M().expEnough);
        M().NextEnemyOrBoss(false);
        Seconds(1.6f);
        for (engine::Transform* c : M().characterTF->children())
            if (auto* b = c->gameObject()->GetComponent<BossController>()) return b;
        return nullptr;
    }
    void Shot(const std::string& name) {
        auto r = engine::Renderer::CreateOffscreen(1280, 720);
        engine::RenderWorld(*world, *r);
        std::filesystem::path dir = std::filesystem::path(QUIVER_BINARY).parent_path() / "shots";
        std::filesystem::create_directories(dir);
        std::string err;
        EXPECT_TRUE(r->Capture().SavePng(dir / (name + ".png"), &err)) << err;
    }
    static const OutfitTemplate& Outfit(int id) { return GameContent::Get().outfits.Get(id); }
    static FighterParts& Rig(StickMan& s) { return *s.gameObject()->GetComponent<FighterParts>(); }
};

TEST_F(Outfits, ThePlayerWearsTheChosenOutfitWithItsHealthUpgradesAndColour) {
    const int id = 4;
    // The level list is indexed by outfit id: the 3 in fifth place belongs to outfit 4, which is
    // why hpUpgraded counts three times below.
    StartCampaign(id, {0, 0, 0, 0, 3});
    StickMan& p = *M().player1;
    const OutfitTemplate& o = Outfit(id);
    const float base = M().playerPrefab->hp;
    EXPECT_FLOAT_EQ(p.hp, base + o.hpAdded + o.hpUpgraded * 3);
    EXPECT_FLOAT_EQ(p.curHp, p.hp) << "the bar is spawned after dressing";
    FighterParts& rig = Rig(p);
    ASSERT_NE(rig.outfit, nullptr);
    for (const OutfitPart& part : rig.outfit->outfitParts)
        EXPECT_EQ(part.bodyPart->parent(), rig.Part(part.bodyPart_StickMan))
            << part.bodyPart->gameObject()->name;
    for (engine::SpriteRenderer* r : rig.torsoSprite) EXPECT_EQ(r->color, o.skin);
    EXPECT_EQ(p.helmet, nullptr) << o.nameOutfit << " has no helmet";
    Shot("outfit_player_" + std::to_string(id));
}

TEST_F(Outfits, NoOutfitKeepsTheTemplatesLookAndHealth) {
    StartCampaign(-1);
    StickMan& p = *M().player1;
    EXPECT_FLOAT_EQ(p.hp, M().playerPrefab->hp);
    EXPECT_EQ(Rig(p).outfit, nullptr);
    for (engine::SpriteRenderer* r : Rig(p).torsoSprite) EXPECT_EQ(r->color, M().playerPrefab->body);
}

TEST_F(Outfits, AHelmetOutfitGivesAHelmetThatStopsArrows) {
    StartCampaign(2); // a helmet outfit
    StickMan& p = *M().player1;
    ASSERT_NE(p.helmet, nullptr);
    auto* h = p.helmet->GetComponent<Helmet>();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->stickMan, &p);
    EXPECT_EQ(p.helmet->tag, "Helmet");
    EXPECT_EQ(p.helmet->transform()->parent(), Rig(p).Part(BodyPart_StickMan::Head));
    Shot("outfit_player_2");
    for (int id : {8, 13}) {
        // Each further outfit gets a world of its own. p and h belong to the old one and must not
        // be used from here on.
        world.reset();
        engine::World::SetCurrent(nullptr);
        StartCampaign(id);
        Shot("outfit_player_" + std::to_string(id));
    }
}

TEST_F(Outfits, TheFirstHeadPieceWithABodyIsTheHelmet) {
    StartCampaign(-1);
    StickMan& p = *M().player1;
    OutfitTemplate t = Outfit(0);
    OutfitPieceTemplate helm = t.pieces.front();
    helm.part = BodyPart_StickMan::Head;
    helm.countBlockArrow = 1;
    helm.helmetRadius = 0.5f;
    OutfitPieceTemplate plainHat = helm;
    plainHat.countBlockArrow = -1;
    OutfitPieceTemplate second = helm;
    second.countBlockArrow = 3;
    // The list order decides, not the larger count: the hat with -1 is passed over, the piece with
    // 1 becomes the helmet, and the one with 3 comes too late. Hence outfitParts[1] and a count of
    // 1 below.
    t.pieces = {plainHat, helm, second};
    OufitController* o = DressFighter(&p, t, false, 0);
    ASSERT_NE(p.helmet, nullptr);
    EXPECT_EQ(p.helmet, o->outfitParts[1].bodyPart->gameObject());
    EXPECT_EQ(p.helmet->GetComponent<Helmet>()->countBlockArrow, 1);
}

TEST_F(Outfits, TheBossWearsItsOutfitIsNamedAfterItAndLosesItsHelmetWhenItFalls) {
    PlayerPrefs::SetInt(GPV::level, 21); // the list drawn at 21 opens with outfit 20 mod 18: the helmet
    StartCampaign(-1);
    BossController* b = CallBoss();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(M().BossOutfitId(21), 2);
    EXPECT_EQ(UI().BossName(21), Outfit(2).nameOutfit);
    EXPECT_FLOAT_EQ(b->hp, M().hpBoss) << "a boss gets no health from its outfit";
    ASSERT_NE(b->helmet, nullptr);
    Shot("outfit_boss_2");
    // Kept before the hit, so the checks reach the object whatever the fall does to b->helmet. The
    // fall hangs it on the boss's own transform and lifts its body's constraints, so it can move
    // and turn.
    engine::GameObject* helmet = b->helmet;
    b->GetHit(1000, "Torso", nullptr, nullptr, 0);
    EXPECT_EQ(helmet->transform()->parent(), b->transform());
    EXPECT_EQ(helmet->GetComponent<engine::Rigidbody2D>()->constraints(),
              engine::RigidbodyConstraints2D::None);
    Seconds(0.35f);
    Shot("outfit_boss_falls");
}

TEST_F(Outfits, TwoPlayerArchersWearNoOutfit) {
    PlayerPrefs::SetInt(GPV::curOutfit, 5);
    Boot();
    // Set before the spawn, which happens under this mode. Outfit 5 is still stored as chosen, so
    // plain health and an empty rig show that it was ignored.
    GC().modePlay = Mode::PvP;
    StickMan* p = M().SpawnStickManPlayer(true, false, false);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(Rig(*p).outfit, nullptr);
    EXPECT_FLOAT_EQ(p->hp, M().playerPrefab->hp);
}

} // namespace
