// A picture of the bow at work with the real fighters: the player's bow drawn
// with its aiming hint, an enemy's arrow in flight and one stuck in the ground,
// rendered offscreen at 1280×720 and saved for a look.
#include <cmath>
#include <filesystem>

#include "CombatFixture.h"
#include "engine/draw/Renderer.h"
#include "engine/draw/SpriteRenderer.h"
#include "game/combat/FighterBuilder.h"

namespace combat_test {
namespace {

namespace fs = std::filesystem;

fs::path ShotDir() {
    fs::path p = fs::path(QUIVER_BINARY).parent_path() / "shots";
    fs::create_directories(p);
    return p;
}

TEST(BowScreenshot, DrawnBowWithHintAndArrowInFlight) {
    CombatStage s;
    s.world.Find("Main Camera")->GetComponent<Camera>()->backgroundColor = Color::Rgb(0x9fd3f0);
    s.ground->transform()->SetPosition({0, -5.9f, 0});
    s.ground->AddComponent<SpriteRenderer>(Shape::Box({60, 2}), Color::Rgb(0x6cae4a))->sortingOrder = -5;
    const CombatData& data = CombatData::Get();
    FakeFighter* player = BuildFighter<FakeFighter>(*data.Find("player"), s.manager->characterTF,
                                                    {.isPlayer = true, .dirFire = DirectionFire::Right});
    player->ID = 1;
    FakeFighter* enemy = BuildFighter<FakeFighter>(*data.Find("enemy"), s.manager->characterTF,
                                                   {.isPlayer = false, .dirFire = DirectionFire::Left});
    BowCatalogue catalogue = BowCatalogue::LoadFile(BowCatalogue::DefaultPath());
    BowScript* mine = s.GiveBow(player, catalogue.Get(0));
    BowScript* theirs = s.GiveBow(enemy, catalogue.Get(12), 3);
    s.Frames(2);

    // The enemy lets one go at the player and pulls the next; one earlier arrow stands in the ground.
    Arrow* stuck = s.Launch({-3, -2}, {4, -12}, OwnArrow::Enemy);
    const float aim = -0.42f;
    theirs->drawingBow = true;
    theirs->EnemyContinueBowDraw({1, std::tan(aim), 0}, true, 4.2f);
    theirs->FireArrow(Vec3{1, std::tan(aim), 0} * 4.2f, true);
    Arrow* flying = nullptr;
    for (Arrow* a : {theirs->currentArrow.get(), theirs->currentArrow1.get(), theirs->currentArrow2.get()})
        if (a && a->isFly) flying = a;
    s.Frames(24);
    ASSERT_TRUE(flying && flying->isFly);
    ASSERT_FALSE(stuck->isFly);

    mine->isInitial = false;
    mine->drawingBow = true;
    for (int f = 0; f < 10; ++f) mine->ContinueBowDraw({-0.35f * f, -0.14f * f, 0}, false);
    ASSERT_GT(s.HintDotCount(), 20);

    auto r = Renderer::CreateOffscreen(1280, 720);
    ASSERT_TRUE(r);
    RenderWorld(s.world, *r);
    Image img = r->Capture();
    fs::path file = ShotDir() / "bow_hint_flight.png";
    std::string err;
    ASSERT_TRUE(img.SavePng(file, &err)) << err;
    std::printf("screenshot: %s\n", file.c_str());

    // Close-ups of both archers, from the same frame.
    Camera* cam = Camera::main();
    const struct {
        const char* name;
        Vec2 at;
    } closeUps[] = {{"bow_closeup_player.png", player->bodyRoot()->position().xy() + Vec2{1.2f, 1.2f}},
                    {"bow_closeup_enemy.png", enemy->bodyRoot()->position().xy() + Vec2{-1.2f, 1.2f}}};
    for (const auto& c : closeUps) {
        cam->orthographicSize = 3;
        cam->transform()->SetPosition({c.at.x, c.at.y, 0});
        RenderWorld(s.world, *r);
        ASSERT_TRUE(r->Capture().SavePng(ShotDir() / c.name, &err)) << err;
    }
    cam->orthographicSize = 9;
    cam->transform()->SetPosition({0, 0, 0});
    auto pixel = [&](Vec2 w) {
        Vec3 p = cam->WorldToScreenPoint({w.x, w.y, 0});
        const uint8_t* px = img.At(static_cast<int>(p.x), static_cast<int>(p.y));
        return Color(px[0] / 255.0f, px[1] / 255.0f, px[2] / 255.0f);
    };
    // Hint dots are near white against the sky.
    int white = 0;
    std::vector<Vec2> dots = s.HintDots();
    for (Vec2 d : dots) {
        Color c = pixel(d);
        if (c.r > 0.9f && c.g > 0.9f && c.b > 0.9f) ++white;
    }
    EXPECT_GE(white, static_cast<int>(dots.size()) * 3 / 4);
    // The flying arrow's shaft is drawn where it is.
    Color at = pixel(flying->transform()->position().xy());
    Color sky = Color::Rgb(0x9fd3f0);
    EXPECT_GT(std::fabs(at.r - sky.r) + std::fabs(at.g - sky.g) + std::fabs(at.b - sky.b), 0.2f);
}

} // namespace
} // namespace combat_test

namespace combat_test {
namespace {

// A fighter dies with a three-arrow volley still on the bow: the bow falls and
// lands, the arrows not yet away drop.
TEST(BowScreenshot, BowFallsFromADyingArcher) {
    CombatStage s;
    s.world.Find("Main Camera")->GetComponent<Camera>()->backgroundColor = Color::Rgb(0x9fd3f0);
    s.ground->transform()->SetPosition({0, -5.9f, 0});
    s.ground->AddComponent<SpriteRenderer>(Shape::Box({60, 2}), Color::Rgb(0x6cae4a))->sortingOrder = -5;
    FakeFighter* enemy = BuildFighter<FakeFighter>(*CombatData::Get().Find("enemy"), s.manager->characterTF,
                                                   {.isPlayer = false, .dirFire = DirectionFire::Left});
    BowTemplate t = PlainBow();
    t.isAddItem = true;
    t.isTrippleArrowDiscrete = true;
    BowScript* bow = s.GiveBow(enemy, t, 3);
    s.Frames(2);
    bow->drawingBow = true;
    bow->EnemyContinueBowDraw({1, std::tan(-0.3f), 0}, true, 4);
    bow->FireArrow(Vec3{1, std::tan(-0.3f), 0} * 4, true);
    Arrow* kept = bow->currentArrow1.get();
    float before = bow->BowShaft->position().y;
    enemy->StickMan::GetBomb(100); // dies at once
    ASSERT_TRUE(enemy->isDie);
    s.Frames(90);
    EXPECT_TRUE(bow->rigid->simulated());
    float after = bow->BowShaft->position().y;
    EXPECT_LT(after, before - 0.5f);
    EXPECT_GT(after, -5.5f); // resting on the ground, not through it
    ASSERT_TRUE(kept);
    EXPECT_FALSE(kept->isFly);
    auto r = Renderer::CreateOffscreen(1280, 720);
    ASSERT_TRUE(r);
    RenderWorld(s.world, *r);
    std::string err;
    ASSERT_TRUE(r->Capture().SavePng(ShotDir() / "bow_dropped.png", &err)) << err;
}

} // namespace
} // namespace combat_test
