// How a hit reads: the struck part flashes and settles back to its own colour; hit pictures on
// every scenery go to build/.../shots/ to be looked at.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Pool.h"
#include "engine/draw/Renderer.h"
#include "engine/draw/SpriteRenderer.h"
#include "game/combat/CombatEffects.h"
#include "game/combat/FighterBuilder.h"
#include "game/match/MatchFixture.h"
#include "game/presentation/Backdrop.h"

using namespace game;
using engine::PlayerPrefs;
using GPV = GamePlayVariable;

namespace {

class HitLook : public matchtest::MatchTest {
  protected:
    StickMan* StartAndFindEnemy(int outfit = -1) {
        PlayerPrefs::SetInt(GPV::curOutfit, outfit);
        Boot();
        engine::Random::ForceInts({99, 99});
        UI().PressedModeCampainBtnMainPanel();
        Frames(2);
        for (engine::Transform* c : M().characterTF->children())
            if (auto* s = c->gameObject()->GetComponent<StickMan>(); s && !s->isPlayer) return s;
        return nullptr;
    }
    static engine::SpriteRenderer* PartSprite(StickMan& s, BodyPart_StickMan p) {
        return s.gameObject()
            ->GetComponent<FighterParts>()
            ->Part(p)
            ->gameObject()
            ->GetComponent<engine::SpriteRenderer>();
    }
};

TEST_F(HitLook, TheStruckPartFlashesAndComesBackToItsOwnColour) {
    StickMan* e = StartAndFindEnemy();
    ASSERT_NE(e, nullptr);
    engine::SpriteRenderer* torso = PartSprite(*e, BodyPart_StickMan::Torso);
    engine::SpriteRenderer* head = PartSprite(*e, BodyPart_StickMan::Head);
    const engine::Color own = torso->color, ownHead = head->color;
    e->GetHit(0.2f, "Torso", nullptr, nullptr, 0);
    EXPECT_TRUE(e->flashing());
    EXPECT_GT(torso->color.r + torso->color.g + torso->color.b, own.r + own.g + own.b + 1.0f);
    EXPECT_EQ(head->color, ownHead) << "only the struck part flashes";
    // A second hit during the flash must not make the flash colour the part's own.
    Frames(2);
    e->GetHit(0.2f, "Torso", nullptr, nullptr, 0);
    Frames(6);
    EXPECT_FALSE(e->flashing());
    EXPECT_EQ(torso->color, own);
}

TEST_F(HitLook, PiecesOnTheStruckPartFlashWithIt) {
    StartAndFindEnemy(4); // the player wears an outfit with a coat on the torso
    StickMan& p = *M().player1;
    engine::Transform* torso = p.gameObject()->GetComponent<FighterParts>()->Part(BodyPart_StickMan::Torso);
    engine::SpriteRenderer* coat = nullptr;
    for (engine::Transform* c : torso->children())
        if (!c->gameObject()->GetComponent<engine::Rigidbody2D>())
            if (auto* r = c->gameObject()->GetComponent<engine::SpriteRenderer>()) coat = r;
    ASSERT_NE(coat, nullptr);
    const engine::Color own = coat->color;
    p.GetHit(0.1f, "Torso", nullptr, nullptr, 0);
    EXPECT_NE(coat->color, own);
    Frames(6);
    EXPECT_EQ(coat->color, own);
}

TEST_F(HitLook, HeadshotPicturesOnEveryScenery) {
    StickMan* e = StartAndFindEnemy();
    ASSERT_NE(e, nullptr);
    std::filesystem::path dir = std::filesystem::path(QUIVER_BINARY).parent_path() / "shots";
    std::filesystem::create_directories(dir);
    for (size_t i = 0; i < GC().bg.size(); ++i) {
        GC().bgImg->sprite = GC().bg[i];
        engine::Transform* head =
            e->gameObject()->GetComponent<FighterParts>()->Part(BodyPart_StickMan::Head);
        engine::GameObject* blood = engine::Instantiate(CombatEffects::kBloodHead, M().poolTF);
        blood->transform()->SetPosition(head->position() + engine::Vec3{0, 0.46f, 0});
        auto* ps = blood->GetComponent<engine::ParticleSystem>();
        ps->startRotation = 0;
        e->GetHit(0.05f, "Head", nullptr, ps, 180);
        Frames(3);
        auto r = engine::Renderer::CreateOffscreen(1280, 720);
        engine::RenderWorld(*world, *r);
        std::string err;
        EXPECT_TRUE(r->Capture().SavePng(dir / ("hit_scenery_" + std::to_string(i) + ".png"), &err)) << err;
        Frames(60);
    }
}

} // namespace
