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
#include "game/presentation/MatchHud.h"
#include "engine/draw/Camera.h"
#include "engine/ui/UIText.h"

using namespace game;
using engine::PlayerPrefs;
using GPV = GamePlayVariable;

namespace {

// Starts a campaign match and strikes fighters by calling GetHit directly, so no arrow has to fly
// and the struck part is known. The tests then read the colours of the sprites or render the world
// off screen into pictures.
class HitLook : public matchtest::MatchTest {
  protected:
    StickMan* StartAndFindEnemy(int outfit = -1) {
        PlayerPrefs::SetInt(GPV::curOutfit, outfit);
        Boot();
        // The forced numbers have to be in place before the press that starts the match, so that
        // whatever the start draws from them is the same in every run.
        engine::Random::ForceInts({99, 99});
        UI().PressedModeCampainBtnMainPanel();
        Frames(2);
        // Takes the first fighter that is not the player. The result is null if there is none, so
        // callers check it before use.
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
    // The colours are copied before the first hit, because the sprites' own values change during
    // the flash.
    const engine::Color own = torso->color, ownHead = head->color;
    e->GetHit(0.2f, "Torso", nullptr, nullptr, 0);
    EXPECT_TRUE(e->flashing());
    // The three channels together must rise by more than 1 out of a possible 3, a jump that the
    // eye cannot miss.
    EXPECT_GT(torso->color.r + torso->color.g + torso->color.b, own.r + own.g + own.b + 1.0f);
    EXPECT_EQ(head->color, ownHead) << "only the struck part flashes";
    // A second hit during the flash must not make the flash colour the part's own.
    Frames(2);
    e->GetHit(0.2f, "Torso", nullptr, nullptr, 0);
    // Six frames after the second hit the flash must be over and the colour exactly the one copied
    // at the start.
    Frames(6);
    EXPECT_FALSE(e->flashing());
    EXPECT_EQ(torso->color, own);
}

TEST_F(HitLook, PiecesOnTheStruckPartFlashWithIt) {
    StartAndFindEnemy(4); // the player wears an outfit with a coat on the torso
    StickMan& p = *M().player1;
    engine::Transform* torso = p.gameObject()->GetComponent<FighterParts>()->Part(BodyPart_StickMan::Torso);
    engine::SpriteRenderer* coat = nullptr;
    // Children with a Rigidbody2D are skipped as body parts of their own; what remains with a
    // sprite is clothing on the torso.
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
    // One enemy is struck once in front of each backdrop. The test only checks that the pictures
    // can be saved; how the hit looks is left to the eye.
    for (size_t i = 0; i < GC().bg.size(); ++i) {
        GC().bgImg->sprite = GC().bg[i];
        engine::Transform* head =
            e->gameObject()->GetComponent<FighterParts>()->Part(BodyPart_StickMan::Head);
        engine::GameObject* blood = engine::Instantiate(CombatEffects::kBloodHead, M().poolTF);
        blood->transform()->SetPosition(head->position() + engine::Vec3{0, 0.46f, 0});
        auto* ps = blood->GetComponent<engine::ParticleSystem>();
        ps->startRotation = 0;
        // The blood is placed slightly above the centre of the head first and then handed to the
        // hit.
        e->GetHit(0.05f, "Head", nullptr, ps, 180);
        // Three frames give the blood time to spread, and the picture is still taken before the
        // six frames after which the flash test finds the colour settled.
        Frames(3);
        auto r = engine::Renderer::CreateOffscreen(1280, 720);
        engine::RenderWorld(*world, *r);
        std::string err;
        EXPECT_TRUE(r->Capture().SavePng(dir / ("hit_scenery_" + std::to_string(i) + ".png"), &err)) << err;
        // The pause lets this hit fade so that it does not show in the next picture.
        Frames(60);
    }
}

} // namespace

namespace {

// A damage number and the headshot word grow from nothing and rise half a unit (TweenUI), then
// go; every floating text carries a dark rim and shadow, so that a white "-30" on snow and a gold
// word on the night sky both read. Pictures for each scenery, language and window shape go to
// build/.../shots/floating_*.png.
TEST_F(HitLook, FloatingTextsGrowRiseAndReadOnEveryScenery) {
    struct Lang {
        int language;
        const char* name;
    } langs[] = {{0, "en"}, {3, "zh"}};
    struct Shape {
        int w, h;
    } shapes[] = {{1280, 720}, {960, 720}};
    std::filesystem::path dir = std::filesystem::path(QUIVER_BINARY).parent_path() / "shots";
    std::filesystem::create_directories(dir);
    for (const Lang& lang : langs) {
        for (const Shape& shape : shapes) {
            // The framework sets a test up only once, so the fixture is restarted by hand for each
            // language and shape. The language and the window size follow SetUp and come before
            // the boot that uses them.
            TearDown();
            SetUp();
            PlayerPrefs::SetInt(GPV::language, lang.language);
            engine::Screen::ApplyWindowSize(shape.w, shape.h);
            StickMan* e = StartAndFindEnemy();
            ASSERT_TRUE(e);
            MatchHud& hud = *MatchHud::instance;
            for (size_t i = 0; i < GC().bg.size(); ++i) {
                const std::string what = std::string(lang.name) + " " + std::to_string(shape.w) + "x" +
                                         std::to_string(shape.h) + " scenery " + std::to_string(i);
                GC().bgImg->sprite = GC().bg[i];
                const engine::Vec3 low = e->bodyRoot()->position() + engine::Vec3{-3, -4, 0}; // on the ground
                hud.SpawnText("-30", engine::Color::Rgb(0xffffff), low, {0, 0});
                // The two texts stand seven units apart in height, which keeps the pixels of one
                // out of the area sampled around the other.
                hud.SpawnHeadShot(e->bodyRoot()->position() + engine::Vec3{-3.5f, 3, 0});
                std::vector<engine::UIText*> shown;
                for (engine::Transform* c : world->Find("floatingTexts")->transform()->children())
                    if (auto* t = c->Find("text"); t && t->gameObject()->activeSelf())
                        shown.push_back(t->gameObject()->GetComponent<engine::UIText>());
                ASSERT_EQ(shown.size(), 2u) << what;
                for (engine::UIText* t : shown) {
                    EXPECT_LT(t->transform()->localScale().x, 0.1f) << what << ": grows from nothing";
                    EXPECT_GE(t->outline, MatchHud::kOutline) << what;
                    EXPECT_GE(t->shadow, MatchHud::kShadow) << what;
                }
                // The height is taken relative to the parent, so that only the text's own rise is
                // measured and not a movement of what carries it.
                const float y0 = shown[0]->transform()->position().y - shown[0]->transform()->parent()->position().y;
                // Slightly more than the growing time passes, so the scale must have reached 1 and
                // the rise its full half unit.
                Seconds(MatchHud::kGrow + 0.05f);
                for (engine::UIText* t : shown) EXPECT_NEAR(t->transform()->localScale().x, 1.0f, 1e-3f) << what;
                const float rise =
                    shown[0]->transform()->position().y - shown[0]->transform()->parent()->position().y - y0;
                EXPECT_NEAR(rise, 0.5f, 1e-3f) << what;

                auto r = engine::Renderer::CreateOffscreen(shape.w, shape.h);
                engine::RenderWorld(*world, *r);
                engine::Image shot = r->Capture();
                std::string err;
                EXPECT_TRUE(shot.SavePng(dir / ("floating_" + std::string(lang.name) + "_" +
                                                std::to_string(shape.w) + "x" + std::to_string(shape.h) +
                                                "_" + std::to_string(i) + ".png"),
                                         &err));
                // Around each text, both its light face and a dark rim.
                engine::Camera* cam = engine::Camera::main();
                for (engine::UIText* t : shown) {
                    engine::Vec3 c = cam->WorldToScreenPoint(t->transform()->position());
                    int light = 0, dark = 0;
                    // The sampled area is 161 by 51 pixels around the centre of the text, 8211 in
                    // all; those outside the picture are skipped.
                    for (int y = int(c.y) - 25; y <= int(c.y) + 25; ++y)
                        for (int x = int(c.x) - 80; x <= int(c.x) + 80; ++x) {
                            if (x < 0 || y < 0 || x >= shape.w || y >= shape.h) continue;
                            engine::Color p = shot.GetPixel(x, y);
                            // These are the usual Rec. 709 luminance weights, which add up to 1:
                            // pure white gives 1.0 and counts as light, black gives 0 and counts
                            // as dark, and anything from 0.2 to 0.8 counts as neither.
                            float lum = 0.2126f * p.r + 0.7152f * p.g + 0.0722f * p.b;
                            light += lum > 0.8f;
                            dark += lum < 0.2f;
                        }
                    EXPECT_GT(light, 40) << what << " " << t->text;
                    EXPECT_GT(dark, 40) << what << " " << t->text << ": no dark rim";
                }
                // The growing time has already passed, so a full kLife on top takes both texts
                // past their end. They are switched off and not destroyed, which is why the
                // pointers can still be read.
                Seconds(MatchHud::kLife);
                for (engine::UIText* t : shown) EXPECT_FALSE(t->gameObject()->activeSelf()) << what;
            }
        }
    }
}

} // namespace
