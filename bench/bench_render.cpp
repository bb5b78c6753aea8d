// A busy match frame drawn by the offscreen software renderer at 1280x720: sky, hills, two stick
// fighters with bows, the aiming hint (90 dots), 20 arrows with trails, 200 particles and an
// interface panel with 30 texts.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/draw/Font.h"
#include "engine/draw/ParticleSystem.h"
#include "engine/draw/Renderer.h"
#include "engine/draw/SpriteRenderer.h"
#include "engine/draw/TrailRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "game/content/SceneryCatalogue.h"
#include "game/presentation/Backdrop.h"
#include "game/presentation/StageEffects.h"

using namespace engine;

namespace {

constexpr Ticks kFrame = kTicksPerSecond / 60;

// A full interface panel: a backdrop with a title and a grid of 30 labelled buttons, each label
// a text of its own (30 texts), on an overlay canvas.
void BuildPanel(World& w) {
    // A font failure is printed and the panel is still built, so check stderr before comparing
    // figures.
    std::string err;
    if (!Fonts::Init(err)) std::fprintf(stderr, "no font: %s\n", err.c_str());
    Canvas* canvas = Canvas::Create(w, "UIManager", 10);
    UIImage* panel = UIImage::Create(canvas->transform(), "panel", Anchor::Center, {0, 0}, {640, 440},
                                     Color::Rgb(0x1c2733, 0.9f));
    panel->cornerRadius = 24;
    for (int i = 0; i < 30; ++i) {
        // Six columns 95 apart and five rows 72 apart: x runs from -237.5 to 237.5 and y from 150
        // down to -138. Buttons of 80 by 56 leave gaps of 15 and 16.
        float x = -237.5f + static_cast<float>(i % 6) * 95, y = 150 - static_cast<float>(i / 6) * 72;
        UIImage* button = UIImage::Create(panel->transform(), "button" + std::to_string(i), Anchor::Center,
                                          {x, y}, {80, 56}, Color::Rgb(i % 3 ? 0x3a86c8 : 0xf0b43c));
        char label[16];
        // Every third button gets an amount, the rest a level: i = 0 gives "+50", i = 1 gives "Lv
        // 2". The longest label, "+1400", fits the buffer easily.
        std::snprintf(label, sizeof label, i % 3 ? "Lv %d" : "+%d", i % 3 ? i + 1 : 50 * (i + 1));
        UIText::Create(button->transform(), "label", label, 20, Anchor::Center, {0, 0}, {76, 40});
    }
}

// The position is local to the parent, so a part follows its parent's placement, rotation and
// mirroring.
GameObject* Sprite(World& w, const char* name, Shape s, Color c, Vec2 pos, int order,
                   Transform* parent = nullptr) {
    GameObject* o = w.CreateObject(name, parent);
    o->transform()->SetLocalPosition(pos);
    auto* sr = o->AddComponent<SpriteRenderer>(std::move(s), c);
    sr->sortingOrder = order;
    return o;
}

// The figure is described once, facing right, in the root's coordinates. A scale of -1 on x at the
// root mirrors all parts for the other side.
void StickFigure(World& w, Vec2 at, bool facingLeft, Color body) {
    GameObject* root = w.CreateObject("Fighter");
    root->transform()->SetLocalPosition(at);
    if (facingLeft) root->transform()->SetLocalScale({-1, 1, 1});
    Transform* t = root->transform();
    const float th = 0.28f;
    struct Limb {
        Vec2 a, b;
    };
    const Limb limbs[] = {
        {{0, 0.6f}, {0, 2.4f}},          // torso
        {{0, 2.3f}, {0.6f, 1.7f}},       // upper arms
        {{0.6f, 1.7f}, {1.2f, 1.9f}},    //
        {{0, 2.3f}, {0.5f, 1.6f}},       //
        {{0.5f, 1.6f}, {1.1f, 1.8f}},    // lower arms
        {{0, 0.6f}, {0.35f, -0.5f}},     // legs
        {{0.35f, -0.5f}, {0.4f, -1.6f}}, //
        {{0.4f, -1.6f}, {0.7f, -1.6f}},  // feet
        {{0, 0.6f}, {-0.35f, -0.5f}},    //
        {{-0.35f, -0.5f}, {-0.4f, -1.6f}},
        {{-0.4f, -1.6f}, {-0.1f, -1.6f}},
        {{0, 2.4f}, {0, 2.6f}}, // neck
    };
    int order = 0;
    // The end points already place each capsule, so its sprite stays at the root's origin. The
    // running order gives the limbs 0 to 11, the head 12 and the bow 13, later parts lying over
    // earlier ones.
    for (const Limb& l : limbs) Sprite(w, "Limb", Shape::Capsule(l.a, l.b, th), body, {}, order++, t);
    Sprite(w, "Head", Shape::Circle(0.45f), body, {0, 3.05f}, order++, t);
    Sprite(w, "Bow", Shape::Arc(1.1f, -65, 65, 0.12f), Color::Rgb(0x8a5a2b), {1.0f, 1.8f}, order++, t);
}

// Builds the whole stage once and leaves it ready to draw. The member order matters: the backdrop
// and clouds in the world keep pointers into the scenery, and members are destroyed in reverse, so
// the scenery must be declared before the world.
struct Scene {
    game::SceneryCatalogue scenery = game::SceneryCatalogue::LoadFile(game::SceneryCatalogue::DefaultPath());
    World world;
    std::unique_ptr<Renderer> renderer;
    std::vector<GameObject*> arrows;
    std::vector<Vec2> velocity;

    explicit Scene(bool spanRaster) {
        renderer = Renderer::CreateOffscreen(1280, 720);
        renderer->SetSpanRasterizer(spanRaster);
        GameObject* cam = world.CreateObject("Main Camera");
        cam->tag = "MainCamera";
        cam->AddComponent<Camera>()->orthographicSize = 9;

        // The stage's own backdrop and drifting clouds in the first scenery.
        auto* backdrop = world.CreateObject("bgImg")->AddComponent<game::Backdrop>();
        // The first scenery is taken without a check, so the catalogue must hold at least one.
        backdrop->sprite = &scenery.sceneries().front();
        for (int i = 0; i < 6; ++i) {
            GameObject* c = world.CreateObject(i < 3 ? "cloudImg1" : "cloudImg2");
            c->transform()->SetPosition(
                {-12.0f + 5.0f * static_cast<float>(i), 4.0f + static_cast<float>(i % 3), 0});
            auto* cloud = c->AddComponent<game::CloudSprite>();
            // Three clouds of each kind, with seeds 1 to 6 fixed so that runs stay comparable.
            cloud->style = i < 3 ? &backdrop->sprite->cloud1 : &backdrop->sprite->cloud2;
            cloud->width = i < 3 ? 4.5f : 3.0f;
            cloud->seed = i + 1;
            cloud->sortingOrder = game::Backdrop::kCloudOrder;
        }

        StickFigure(world, {-11, -3.4f}, false, Color::Rgb(0x202428));
        StickFigure(world, {11, -3.4f}, true, Color::Rgb(0xb03030));

        for (int i = 0; i < 90; ++i) {
            // A throw sampled every 0.02 s, where 4.9 is half of gravity. The last dot, t = 1.78,
            // lies at about (15.1, 3.0), past the peak near t = 1.22.
            float t = static_cast<float>(i) * 0.02f;
            Vec2 p{-9.8f + 14 * t, -2.8f + 12 * t - 4.9f * t * t};
            Sprite(world, "HintFire", Shape::Circle(0.06f), Color(1, 1, 1, 0.85f), p, 10);
        }

        for (int i = 0; i < 20; ++i) {
            GameObject* a = world.CreateObject("Arrow");
            // The object itself carries the trail, while shaft, head and fletching are children.
            // Moving or turning this one transform therefore moves the whole arrow.
            a->transform()->SetLocalPosition(
                {-10.0f + static_cast<float>(i), -3.0f + static_cast<float>(i % 5)});
            auto* trail = a->AddComponent<TrailRenderer>();
            trail->time = 0.35f;
            trail->startWidth = 0.12f;
            trail->startColor = Color(1, 1, 1, 0.8f);
            trail->endColor = Color(1, 1, 1, 0);
            Sprite(world, "Shaft", Shape::Box({1.4f, 0.07f}), Color::Rgb(0x6b4a2a), {-0.7f, 0}, 20,
                   a->transform());
            Sprite(world, "Head",
                   Shape::Polygon({{0, 0.12f}, {-0.3f, 0.12f}, {0.05f, 0}, {-0.3f, -0.12f}, {0, -0.12f}}),
                   Color::Rgb(0x9aa0a8), {0.1f, 0}, 21, a->transform());
            Sprite(world, "Fletch", Shape::Polygon({{0, 0}, {-0.3f, 0.15f}, {-0.4f, 0.15f}, {-0.2f, 0}}),
                   Color::Rgb(0xe04040), {-1.2f, 0}, 21, a->transform());
            // The two lists are filled together: velocity[i] belongs to arrows[i], and the flight
            // loop below relies on that.
            arrows.push_back(a);
            velocity.push_back({9.0f + static_cast<float>(i % 4), 6.0f - static_cast<float>(i % 7)});
        }

        const char* effects[] = {"Blood", "Fire", "Frost", "Spark"};
        for (int e = 0; e < 4; ++e) {
            GameObject* o = world.CreateObject(effects[e]);
            o->transform()->SetLocalPosition({-6.0f + 4.0f * static_cast<float>(e), 2});
            auto* ps = o->AddComponent<ParticleSystem>(64);
            ps->SetSeed(static_cast<uint32_t>(e + 1));
            // Particles live at least 2 s and the warm-up lasts a third of a second, so all of
            // them are still there when drawing is measured.
            ps->startLifetime = {2, 3};
            ps->startSpeed = {1, 3};
            ps->startSize = {0.1f, 0.3f};
            ps->shape = EmitShape::Circle;
            // No steady emission: the burst of 50 below is everything a system holds, 200
            // particles over the four.
            ps->rateOverTime = 0;
            ps->look = e == 3 ? ParticleLook::Spark : (e == 2 ? ParticleLook::Square : ParticleLook::Circle);
            ps->colorOverLifetime = true;
            ps->sortingOrder = 30;
            ps->Emit(50);
        }
        BuildPanel(world);

        // Fly the arrows for a while so their trails fill up.
        for (int f = 0; f < 20; ++f) {
            for (size_t i = 0; i < arrows.size(); ++i) {
                Transform* t = arrows[i]->transform();
                // Gravity goes in before the move, and the rotation follows the new velocity, so
                // the arrow points along the path it has just taken. Arrow 0 starts with y speed 6
                // and ends the 20 frames at about 2.7.
                velocity[i].y -= 9.81f / 60;
                t->SetLocalPosition(t->localPosition() + Vec3(velocity[i] / 60.0f));
                t->SetLocalRotation(std::atan2(velocity[i].y, velocity[i].x) * kRad2Deg);
            }
            // The frame runs after all arrows have moved, once per position, which gives the
            // trails a point for each. Twenty frames are 0.33 s, just under the trail time of 0.35
            // s, so the trails are nearly at full length.
            world.Frame(kFrame);
        }
    }
};

// Scene building stays outside the timed loop. The loop never calls world.Frame, so each iteration
// draws the same frozen moment and the two rasterizers get equal work.
void RunFrames(benchmark::State& state, bool spanRaster) {
    Scene scene(spanRaster);
    for (auto _ : state) {
        RenderWorld(scene.world, *scene.renderer);
        scene.renderer->Present();
    }
    // The renderer's count runs over all iterations, so dividing by them gives triangles per
    // frame.
    state.counters["triangles"] = scene.renderer->stats().triangles / static_cast<double>(state.iterations());
}

void BM_RenderBusyFrame(benchmark::State& state) { RunFrames(state, true); }
BENCHMARK(BM_RenderBusyFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// SDL's own software triangles, for comparison: the reason the offscreen renderer fills spans itself.
void BM_RenderBusyFrameSdlGeometry(benchmark::State& state) { RunFrames(state, false); }
// The iteration count is fixed at five, so this figure is a plain mean over five frames, without
// the repeated runs and aggregates of the benchmark above.
BENCHMARK(BM_RenderBusyFrameSdlGeometry)->Unit(benchmark::kMillisecond)->Iterations(5);

// Tessellation and triangle set-up with a one-pixel clip: the CPU side of a frame, which is all a
// window costs before the GPU takes over.
void BM_RenderTessellateOnly(benchmark::State& state) {
    Scene scene(true);
    Renderer& r = *scene.renderer;
    RenderService& svc = scene.world.Service<RenderService>();
    // Taken once, as the camera doesn't move during the loop. Camera::main() relies on the scene
    // having created its camera first.
    CameraView view = Camera::main()->View(r.width(), r.height());
    for (auto _ : state) {
        // The clip is pushed and popped within each iteration to keep the clip stack balanced.
        // Shapes still go through Draw, but almost no pixels are left to fill, and nothing is
        // presented.
        r.PushClipRect({0, 0, 1, 1});
        svc.Draw(r, view);
        r.PopClipRect();
    }
}
BENCHMARK(BM_RenderTessellateOnly)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
