// The fighters as the player sees them, drawn offscreen by the real renderer: one burning, one
// frozen on a ledge and one falling as a ragdoll. The pictures go to $QUIVER_SHOT_DIR (or the test
// temp directory) for a look.
#include <cstdlib>
#include <filesystem>

#include "engine/draw/Image.h"
#include "engine/draw/Renderer.h"
#include "game/combat/FighterFixture.h"
#include "game/content/SceneryCatalogue.h"
#include "game/presentation/Backdrop.h"

namespace fighter_test {
namespace {

namespace fs = std::filesystem;

fs::path ShotDir() {
    const char* env = std::getenv("QUIVER_SHOT_DIR");
    fs::path dir = env && *env ? fs::path(env) : fs::path(::testing::TempDir());
    fs::create_directories(dir);
    return dir;
}

struct Rgb {
    int r, g, b;
};

Rgb Pixel(const Image& img, const CameraView& view, Vec2 world) {
    Vec2 s = view.WorldToScreen(world);
    const uint8_t* p = img.At(static_cast<int>(s.x), static_cast<int>(s.y));
    return {p[0], p[1], p[2]};
}

class FighterPictures : public FighterStage {
  protected:
    void SetUp() override {
        FighterStage::SetUp();
        scenery = SceneryCatalogue::LoadFile(SceneryCatalogue::DefaultPath());
        GameObject* bg = world().CreateObject("Backdrop");
        bg->AddComponent<Backdrop>()->sprite = &scenery.sceneries().front();
        // The ragdoll lands on the drawn ground.
        GameObject* ground = world().CreateObject("GroundTop");
        ground->tag = "Ground";
        ground->transform()->SetPosition({0, -6, 0});
        ground->AddComponent<BoxCollider2D>()->SetSize({60, 2});
        r = Renderer::CreateOffscreen(1280, 720);
        ASSERT_TRUE(r);
    }

    TestFighter* Armed(const char* templ, bool isPlayer, DirectionFire dir, Vec2 at) {
        TestFighter* f = Fighter(templ, isPlayer, dir);
        f->transform()->SetPosition({at.x, at.y, 0});
        stage->GiveBow(f, combat_test::PlainBow(), isPlayer ? -1 : 3);
        f->SpawnHealthBar();
        f->stickManAnimation->OnStart();
        return f;
    }

    Image Shot(const char* name) {
        RenderWorld(world(), *r);
        Image img = r->Capture();
        fs::path path = ShotDir() / name;
        std::string err;
        EXPECT_TRUE(img.SavePng(path, &err)) << err;
        std::printf("fighter picture: %s\n", path.c_str());
        return img;
    }

    SceneryCatalogue scenery;
    std::unique_ptr<Renderer> r;
};

TEST_F(FighterPictures, BurningFrozenAndFalling) {
    TestFighter* burning = Armed("player", true, DirectionFire::Right, {-11, -2.6f});
    TestFighter* frozen = Armed("enemy", false, DirectionFire::Left, {12, -0.6f});
    TestFighter* falling = Armed("enemy", false, DirectionFire::Left, {5.5f, -2.6f});
    burning->hp = burning->curHp = 20;
    Frames(20);
    burning->GetFireArrow(3);
    frozen->GetIceArrow(10);
    frozen->GetHit(2, "Torso", nullptr, nullptr, 0);
    falling->hp = falling->curHp = 4;
    // A real arrow of the player's into the enemy's head: the kill and its push.
    stage->Launch({2.2f, -0.25f}, {30, 0}, OwnArrow::Player, 1, 3);
    Frames(30);
    EXPECT_TRUE(falling->isDie);
    CameraView view = Camera::main()->View(1280, 720);
    Image mid = Shot("fighters_fight.png");
    Frames(90);
    Image after = Shot("fighters_landed.png");

    // The standing archer is drawn in its body colour (its thigh, below the flames).
    Vec3 thigh =
        burning->bodyPart[static_cast<size_t>(BodyPart_StickMan::R_LegUpper)]->transform()->TransformPoint(
            {0, -0.6f, 0});
    Rgb t = Pixel(after, view, thigh.xy());
    EXPECT_LT(t.r + t.g + t.b, 3 * 140) << t.r << "," << t.g << "," << t.b;
    // The frozen one is tinted pale blue over its torso.
    Vec3 ft = frozen->torsoBody()->transform()->TransformPoint({0, 0.5f, 0});
    Rgb f = Pixel(after, view, ft.xy());
    EXPECT_GT(f.b, 100) << f.r << "," << f.g << "," << f.b; // the bare body has 47
    // The dead one lies on the ground: its head is near the ground, below where it stood.
    Vec2 head = falling->bodyPart[0]->position();
    EXPECT_LT(head.y, -3.5f);
    EXPECT_GT(head.y, -5.6f);
}

TEST_F(FighterPictures, ShieldHealAndBlood) {
    stage->state.heal = 1;
    TestFighter* player = Armed("player", true, DirectionFire::Right, {-9, -2.6f});
    TestFighter* enemy = Armed("enemy", false, DirectionFire::Left, {9, -2.6f});
    enemy->hp = enemy->curHp = 30;
    Frames(10);
    player->curHp = 3;
    player->GetShieldItem(5, true);
    player->GetHealItem(false);
    EXPECT_FLOAT_EQ(player->curHp, player->hp);
    // Blood where a real arrow lands in the enemy's torso.
    stage->Launch({4, -1.6f}, {30, 0}, OwnArrow::Player, 1, 2);
    Frames(14);
    EXPECT_FLOAT_EQ(enemy->curHp, 28);
    Shot("fighters_items.png");
    EXPECT_TRUE(player->effectShield->activeSelf());
}

} // namespace
} // namespace fighter_test
