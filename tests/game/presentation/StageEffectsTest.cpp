/*
 * Checks the stage's decorative components by stepping a bare world frame by frame and comparing
 * transforms, colours, play counts and pixels with values worked out by hand. The tests on the
 * fixture share its world, camera, preference store and a 1280x720 window, while the plain rule
 * tests call static functions with no world at all. Timings come from a fixed frame of a sixtieth
 * of a second, so a wait in seconds is a whole number of frames. Several tests look at state
 * straight after a call or a re-activation, with no frame between, because the reset has to be
 * immediate.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Pool.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/draw/Camera.h"
#include "engine/draw/Font.h"
#include "engine/motion/Skeleton.h"
#include "engine/motion/SkeletonAnimation.h"
#include "engine/motion/SkeletonBuilder.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Canvas.h"
#include "game/state/GameController.h"
#include "game/presentation/EventAnimation.h"
#include "game/presentation/MoveMobile.h"
#include "game/presentation/ShowFps.h"
#include "game/presentation/SoundAndAudioManager.h"
#include "game/presentation/StageEffects.h"
#include "game/presentation/StageFit.h"

using namespace game;
using engine::Vec2;
using engine::Vec3;

namespace {

constexpr engine::Ticks kFrame = engine::kTicksPerSecond / 60;

// A bare stage: a camera and the live state, no menus.
class StageEffects : public ::testing::Test {
  protected:
    // The world is made current before the camera is created in it. A half height of 9 at 1280x720
    // makes the view 16 units to either side. Clearing the resolution rule keeps one set elsewhere
    // from altering the sizes the tests ask for.
    void SetUp() override {
        store.OpenInMemory();
        engine::PlayerPrefs::Install(&store);
        engine::Screen::resolutionRule = nullptr;
        engine::Screen::ApplyWindowSize(1280, 720);
        engine::World::SetCurrent(&world);
        engine::GameObject* cam = world.CreateObject("Main Camera");
        cam->tag = "MainCamera";
        cam->AddComponent<engine::Camera>()->orthographicSize = 9;
    }
    // These pointers are process-wide but refer to objects owned by the fixture or by a test body,
    // so they are cleared before another test can read them. The window size is global too and is
    // put back, since some tests change it.
    void TearDown() override {
        engine::Pool::SetMain(nullptr);
        engine::World::SetCurrent(nullptr);
        engine::PlayerPrefs::Install(nullptr);
        engine::Screen::ApplyWindowSize(1280, 720);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(kFrame);
    }
    // Rounds to the nearest frame rather than truncating, so 0.3 s is 18 frames even if the float
    // product lands just under.
    void Seconds(float s) { Frames(static_cast<int>(std::lround(s * 60))); }
    engine::Prefs store;
    engine::World world;
};

// --- TweenUI -------------------------------------------------------------------------------------

engine::GameObject* BuildPopText(engine::World& w, engine::Transform* parent) {
    engine::GameObject* o = w.CreateObject("DamageText", parent);
    auto* t = o->AddComponent<TweenUI>();
    t->isScale = true;
    t->timeTweenY = 0.5f;
    return o;
}
// Both the spawn and the free-count query take this one prefab object, so they refer to the same
// kind of pooled object.
const engine::Prefab kPopText{"DamageText", &BuildPopText};

TEST_F(StageEffects, PopTextGrowsRisesReturnsToThePoolAndStartsAgainFromNothing) {
    engine::Pool pool(world);
    engine::Pool::SetMain(&pool);
    engine::GameObject* text = pool.Spawn(kPopText, {2, 3, 0});
    text->GetComponent<TweenUI>()->OnStart(1.0f);
    EXPECT_EQ(text->transform()->localScale().x, 0.f); // starts from nothing
    // 15 frames reach half scale, and 18 more pass the end of the growth at 0.55 s. By then y has
    // risen by half a unit, from 3 to 3.5.
    Seconds(0.25f);
    EXPECT_NEAR(text->transform()->localScale().x, 0.5f, 0.05f);
    Seconds(0.3f);
    EXPECT_NEAR(text->transform()->localScale().x, 1.f, 1e-4f);
    EXPECT_NEAR(text->transform()->position().y, 3.5f, 1e-4f);
    EXPECT_TRUE(text->activeSelf());
    Seconds(0.5f); // past its wait
    EXPECT_FALSE(text->activeSelf());
    EXPECT_EQ(pool.FreeCount(kPopText), 1);

    engine::GameObject* again = pool.Spawn(kPopText, {0, 0, 0});
    ASSERT_EQ(again, text); // the same object, reused
    // OnStart is not called on this second spawn, so the zero scale must come from the reuse
    // itself; otherwise the text would show at the full size it had when it was returned.
    EXPECT_EQ(again->transform()->localScale().x, 0.f);
}

TEST_F(StageEffects, PulsesSwellAndSettleBackToOne) {
    auto* t = world.CreateObject("button")->AddComponent<TweenUI>();
    struct Case {
        void (TweenUI::*start)();
        void (TweenUI::*end)();
        float peak;
    } cases[] = {{&TweenUI::OnStartScaleUpdate, &TweenUI::OnEndScaleUpdate, 1.5f},
                 {&TweenUI::OnStartScaleUpdateWatchAds, &TweenUI::OnEndScaleUpdateWatchAds, 1.1f}};
    // One pulse lasts a second: the peak at 0.5 s, back to one at 1 s. A further 2.25 s ends a
    // quarter into a later pulse, half way up: 1.25 for the 1.5 peak and 1.05 for the 1.1 peak.
    // Both cases use the same component, so the first pulse must be fully ended before the second
    // starts.
    for (const Case& c : cases) {
        (t->*c.start)();
        Seconds(0.5f);
        EXPECT_NEAR(t->transform()->localScale().x, c.peak, 0.01f);
        Seconds(0.5f);
        EXPECT_NEAR(t->transform()->localScale().x, 1.f, 0.01f);
        Seconds(2.25f); // still going: half way up again
        EXPECT_NEAR(t->transform()->localScale().x, 1 + (c.peak - 1) / 2, 0.02f);
        (t->*c.end)();
        // Checked with no frame in between: ending the pulse has to restore the scale itself, not
        // leave it to a later update.
        EXPECT_EQ(t->transform()->localScale().x, 1.f);
        Seconds(0.3f);
        EXPECT_EQ(t->transform()->localScale().x, 1.f); // stopped
    }
}

TEST_F(StageEffects, ColourFlashBlinksTwelveTimesAndEndsOpaqueWhite) {
    auto* t = world.CreateObject("badge")->AddComponent<TweenUI>();
    engine::Color c{1, 0, 0, 1};
    // The flash reads and writes its colour through these two callbacks, so a local variable can
    // stand for the drawn badge.
    t->colorTarget = t->gameObject();
    t->getColor = [&] { return c; };
    t->setColor = [&](engine::Color v) { c = v; };
    t->OnStartTweenColor();
    // Alpha falls to 0.3 in the first 0.1 s and is back at 1 after the second. Twelve such steps
    // take 1.2 s, so the check at 1.3 s falls after the end, when the red it began with has become
    // white.
    Seconds(0.1f);
    EXPECT_NEAR(c.a, 0.3f, 0.02f);
    Seconds(0.1f);
    EXPECT_NEAR(c.a, 1.f, 0.02f);
    Seconds(1.1f);
    EXPECT_EQ(c, (engine::Color{1, 1, 1, 1}));
}

TEST_F(StageEffects, PingPongMoverSwingsForEver) {
    engine::GameObject* o = world.CreateObject("arrowHint");
    auto* t = o->AddComponent<TweenUI>();
    t->isPingPongMove = true;
    t->isLeft = true;
    // One frame runs before the timing starts; the tolerance of 0.2 absorbs the small offset this
    // adds to the swing.
    Frames(1);
    Seconds(2.0f);
    EXPECT_NEAR(o->transform()->localPosition().x, -10.f, 0.2f);
    Seconds(2.0f);
    EXPECT_NEAR(o->transform()->localPosition().x, 0.f, 0.2f);
    o->SetActive(false);
    o->SetActive(true); // shown again: back to the start
    EXPECT_EQ(o->transform()->localPosition().x, 0.f);
}

// --- spinning, crown, clouds, walls --------------------------------------------------------------

TEST_F(StageEffects, SpinnerTurnsAtItsSpeed) {
    auto* u = world.CreateObject("ray")->AddComponent<UIUpdate>();
    u->speed = -120;
    // 90 frames at -120 degrees per second make -180. One frame is worth 2 degrees, so the
    // tolerance of 0.5 would catch a single missed or doubled frame.
    Seconds(1.5f);
    EXPECT_NEAR(u->transform()->localRotation(), -180.f, 0.5f);
}

TEST_F(StageEffects, CrownSitsAboveTheTiltedHeadUnrotated) {
    engine::GameObject* head = world.CreateObject("Head");
    auto* crown = world.CreateObject("crown")->AddComponent<CrownController>();
    crown->target = head->transform();
    // The expected points amount to 1.5 straight up in the world plus 0.48 along the head's own up
    // direction. At 0 degrees both add to y, 2 + 1.98 = 3.98. At 90 the 0.48 points left, giving x
    // = 0.52 and y = 3.5. At 180 it points down, giving 0 + 1.5 - 0.48 = 1.02.
    struct Case {
        Vec2 at;
        float degrees;
        Vec2 expect;
    } cases[] = {{{1, 2}, 0, {1, 3.98f}}, {{1, 2}, 90, {0.52f, 3.5f}}, {{-3, 0}, 180, {-3, 1.02f}}};
    for (const Case& c : cases) {
        head->transform()->SetPosition({c.at.x, c.at.y, 0});
        head->transform()->SetRotation(c.degrees);
        Frames(1);
        Vec3 p = crown->transform()->position();
        EXPECT_NEAR(p.x, c.expect.x, 1e-4f) << c.degrees;
        EXPECT_NEAR(p.y, c.expect.y, 1e-4f) << c.degrees;
        EXPECT_EQ(crown->transform()->rotation(), 0.f);
    }
}

TEST_F(StageEffects, CloudsDriftLeftAndComeBackOnTheRight) {
    auto* gc = world.CreateObject("GameController")->AddComponent<GameController>();
    Frames(1);
    auto* cc = world.CreateObject("CloudController")->AddComponent<CloudController>();
    engine::GameObject* near = world.CreateObject("cloudImg1", cc->transform());
    engine::GameObject* far = world.CreateObject("cloudImg2", cc->transform());
    near->transform()->SetPosition({0, 6, 0});
    far->transform()->SetPosition({0, 4, 0});
    // Each cloud is paired with its speed in units per second, so after 2 s the shifts are 1.2 and
    // 0.6 to the left.
    cc->clouds = {{near->transform(), 0.6f}, {far->transform(), 0.3f}};
    Seconds(2);
    EXPECT_NEAR(near->transform()->position().x, -1.2f, 0.02f);
    EXPECT_NEAR(far->transform()->position().x, -0.6f, 0.02f);
    EXPECT_EQ(near->transform()->position().y, 6.f);

    // Past the left edge of the screen by more than its width plus 5: it wraps to the right.
    const float edge = -(gc->width + 5);
    // The cloud starts 0.005 short of the edge and one frame moves it 0.6 / 60 = 0.01, just far
    // enough to cross. The wrap mirrors the x it has reached, so it reappears about 0.005 beyond
    // the opposite edge at the same distance from the centre.
    near->transform()->SetPosition({edge + 0.005f, 6, 0});
    Frames(1);
    EXPECT_NEAR(near->transform()->position().x, -(edge + 0.005f - 0.01f), 0.002f);
    EXPECT_GT(near->transform()->position().x, 0.f);
}

TEST_F(StageEffects, EdgeWallsCloseTheScreenOnTheirLayerAtEveryWindowShape) {
    world.Find("Main Camera")->AddComponent<StageFit>();
    engine::GameObject* edges = world.CreateObject("CreateEdge");
    edges->AddComponent<CreateEdge>();
    ASSERT_EQ(edges->transform()->childCount(), 3);
    // The camera sees w either side and h up and down; walls 2 thick by default. The shape changes
    // while the world is paused too: the walls follow at once.
    struct Shape {
        int w, h;
        bool paused;
        // Half the visible area in world units. From 16:9 upwards the half height stays 9 and the
        // width follows, 9 * 2560 / 1080 = 21.333. Narrower windows keep a half width of 16 and
        // grow taller, 16 * 720 / 960 = 12.
        float halfW, halfH;
    } shapes[] = {{1280, 720, false, 16, 9},   {960, 720, false, 16, 12},  {2560, 1080, false, 21.333f, 9},
                  {720, 1280, false, 16, 28.444f}, {800, 600, true, 16, 12}, {1920, 1080, true, 16, 9}};
    for (const Shape& s : shapes) {
        world.SetPaused(s.paused);
        // This frame settles the pause state under the old shape, so the single frame after the
        // resize is all the walls get to follow it.
        Frames(1);
        engine::Screen::ApplyWindowSize(s.w, s.h);
        Frames(1);
        const std::string shape = std::to_string(s.w) + "x" + std::to_string(s.h);
        struct Wall {
            // Each wall's inner face lies on the screen edge, so its centre is half the thickness,
            // 1 unit, outside. At 1280x720 the bottom wall is centred at y = -10 with size 32 by
            // 2, and the right one at x = 17 with size 2 by 18. There is no wall at the top.
            const char* name;
            Vec2 pos, size;
        } expect[] = {{"bottomCollider", {0, -s.halfH - 1}, {2 * s.halfW, 2}},
                      {"leftCollider", {-s.halfW - 1, 0}, {2, 2 * s.halfH}},
                      {"rightCollider", {s.halfW + 1, 0}, {2, 2 * s.halfH}}};
        for (const Wall& w : expect) {
            engine::Transform* t = edges->transform()->Find(w.name);
            ASSERT_TRUE(t) << w.name;
            EXPECT_EQ(t->gameObject()->layer, CreateEdge::kEdgeLayer);
            EXPECT_NEAR(t->position().x, w.pos.x, 1e-3f) << w.name << " " << shape;
            EXPECT_NEAR(t->position().y, w.pos.y, 1e-3f) << w.name << " " << shape;
            auto* box = t->gameObject()->GetComponent<engine::BoxCollider2D>();
            ASSERT_TRUE(box);
            EXPECT_NEAR(box->size().x, w.size.x, 1e-3f) << w.name << " " << shape;
            EXPECT_NEAR(box->size().y, w.size.y, 1e-3f) << w.name << " " << shape;
        }
        // A real collider: a query just inside the right wall finds it.
        engine::Collider2D* hit = world.Service<engine::Physics>().OverlapCircle(
            {s.halfW + 0.5f, 0}, 0.2f, engine::LayerBit(CreateEdge::kEdgeLayer));
        // The circle reaches from 0.3 to 0.7 beyond the edge, wholly within the right wall, so a
        // miss means that the physics shape did not move with the transform.
        ASSERT_TRUE(hit) << shape;
        EXPECT_EQ(hit->gameObject()->name, "rightCollider") << shape;
    }
    world.SetPaused(false);
}

// --- fireworks -----------------------------------------------------------------------------------

TEST_F(StageEffects, FireworksGoOffAtOnceWhenShownThenEveryInterval) {
    engine::GameObject* gcObj = world.CreateObject("GameController");
    gcObj->AddComponent<GameController>();
    gcObj->AddComponent<SoundAndAudioManager>();
    // The manager's `instance` is read below for the clip, after this frame has run.
    Frames(1);
    engine::GameObject* fwObj = world.CreateObject("fxWin");
    // Hidden while it is wired up, because showing it sets off a burst at once: the effect, sound
    // and clip must be in place before then.
    fwObj->SetActive(false);
    auto* fw = fwObj->AddComponent<FireWorkController>();
    fw->effect = fwObj->AddComponent<engine::ParticleSystem>();
    fw->effect->playOnAwake = false;
    fw->effect->looping = false;
    fw->sound = fwObj->AddComponent<engine::AudioSource>();
    fw->clip = SoundAndAudioManager::instance->clips().fireGrowBig;
    fw->maxTimeSpawn = 1.0f;
    fwObj->SetActive(true);
    EXPECT_EQ(fw->sound->playCount(), 1);
    EXPECT_TRUE(fw->effect->isPlaying());
    // The burst on showing is followed by others at 1, 2 and 3 s, four in all, and half an
    // interval is left running.
    Seconds(3.5f);
    EXPECT_EQ(fw->sound->playCount(), 4);
    fwObj->SetActive(false);
    fwObj->SetActive(true); // shown again: at once, and the clock starts over
    EXPECT_EQ(fw->sound->playCount(), 5);
    // If that leftover half second had been kept, a burst would come 0.5 s from here. None by 0.9
    // s and one by 1.1 s show that the full interval began again.
    Seconds(0.9f);
    EXPECT_EQ(fw->sound->playCount(), 5);
    Seconds(0.2f);
    EXPECT_EQ(fw->sound->playCount(), 6);

    // Without this flag, showing the object waits for the interval instead of firing at once, so
    // the count stays at 6.
    fw->isPlayOnFirst = false;
    fwObj->SetActive(false);
    fwObj->SetActive(true);
    EXPECT_EQ(fw->sound->playCount(), 6);
}

// --- canvas fit ----------------------------------------------------------------------------------

TEST(MoveMobileRule, WiderThanSixteenByNineMatchesHeight) {
    struct Case {
        int w, h;
        float match;
    } cases[] = {{2000, 1000, 1}, {2340, 1080, 1}, {1281, 720, 1}, {1280, 720, 0}, {1920, 1080, 0},
                 {2560, 1440, 0}, {1024, 768, 0},  {1280, 800, 0}, {0, 0, 0}};
    // The comparison is strict: exactly 16:9 gives 0, while a single extra pixel of width,
    // 1281x720, gives 1. A window of 0x0 must give 0 too.
    for (const Case& c : cases) EXPECT_EQ(MoveMobile::MatchFor(c.w, c.h), c.match) << c.w << "x" << c.h;
}

TEST_F(StageEffects, CanvasFollowsTheScreenShape) {
    engine::Screen::ApplyWindowSize(1440, 720); // 2:1
    engine::Canvas* canvas = engine::Canvas::Create(world, "UIManager");
    canvas->gameObject()->AddComponent<MoveMobile>();
    // No frame has run since the component was added, so the match has to be set as it is
    // attached.
    EXPECT_EQ(canvas->matchWidthOrHeight, 1.f);
    canvas->Refresh();
    EXPECT_NEAR(canvas->scaleFactor(), 1.f, 1e-4f); // the height fits; the sides gain room
    engine::Screen::ApplyWindowSize(1024, 768); // 4:3: by the width would be 0.8, too small to read
    Frames(1);
    canvas->Refresh();
    // The shorter side sets the floor: 0.85 * 768 / 720 is about 0.907, which beats the 0.8 that
    // the width gives.
    EXPECT_NEAR(canvas->scaleFactor(), MoveMobile::kLeastScale * 768 / 720, 1e-4f);
    engine::Screen::ApplyWindowSize(1280, 800); // 16:10: the width alone is enough
    Frames(1);
    EXPECT_EQ(canvas->matchWidthOrHeight, 0.f);
    canvas->Refresh();
    // Here the floor is 0.85 * 800 / 720, about 0.944, below the width's 1280 / 1280 = 1, so the
    // plain width match stands.
    EXPECT_NEAR(canvas->scaleFactor(), 1.f, 1e-4f);
}

// The least scale: a window's shorter side sets how small the interface may get, whatever its shape.
TEST(MoveMobileRule, TheScaleNeverDropsBelowTheShorterSidesShare) {
    struct Case {
        int w, h;
        float scale;
    } cases[] = {{1280, 720, 1},       {2560, 1080, 1.5f},          {1920, 1080, 1.5f},
                 {960, 720, 0.85f},    {720, 1280, 0.85f},          {1080, 1920, 0.85f * 1.5f},
                 {1024, 768, 0.9067f}, {640, 480, 0.5667f},         {1440, 720, 1},
                 {1280, 800, 1}};
    // The fit chosen for a size is fed to the scale for the same size, so the two rules are tested
    // as a pair. For 1080x1920 the width alone would give 0.84, but the floor is 0.85 * 1080 / 720
    // = 1.275.
    for (const Case& c : cases)
        EXPECT_NEAR(MoveMobile::ScaleFor(c.w, c.h, MoveMobile::FitFor(c.w, c.h)), c.scale, 1e-3f)
            << c.w << "x" << c.h;
}

// --- frame-time overlay --------------------------------------------------------------------------

TEST(ShowFpsText, ReadsMillisecondsAndRate) {
    struct Case {
        float seconds;
        const char* text;
    } cases[] = {{1.0f / 60, "16.7 ms (60 fps)"},
                 {1.0f / 30, "33.3 ms (30 fps)"},
                 {0.1f, "100.0 ms (10 fps)"},
                 {0.004f, "4.0 ms (250 fps)"},
                 {0, "0.0 ms (0 fps)"}};
    // The caller supplies the buffer, which is reused for each case. A frame time of zero must
    // read as 0 fps rather than divide by zero.
    std::array<char, 48> buf{};
    for (const Case& c : cases) EXPECT_EQ(ShowFps::Format(c.seconds, buf), c.text);
    EXPECT_EQ(ShowFps::FontSizeFor(720), 14);
    EXPECT_EQ(ShowFps::FontSizeFor(1080), 21);
}

TEST_F(StageEffects, OverlaySmoothsTheFrameTimeAndDrawsYellowAtTheTopLeft) {
    auto* fps = world.CreateObject("ShowFps")->AddComponent<ShowFps>();
    Frames(10);
    // From nothing, each frame closes a tenth of the gap to 1/60 s.
    const float dt = static_cast<float>(kFrame) / engine::kTicksPerSecond;
    // 0.9 to the tenth power is about 0.349, so after ten frames the reading is about 65 percent
    // of the true time, near 10.9 ms. After 200 more the remaining gap is far below the tolerance.
    EXPECT_NEAR(fps->deltaTime, dt * (1 - std::pow(0.9f, 10)), 1e-5f);
    Frames(200);
    EXPECT_NEAR(fps->deltaTime, dt, 1e-5f);

    std::string err;
    // Fonts are set up before the world is rendered, as the overlay is text; a failure stops the
    // test here with the reason.
    ASSERT_TRUE(engine::Fonts::Init(err)) << err;
    auto r = engine::Renderer::CreateOffscreen(1280, 720);
    engine::RenderWorld(world, *r);
    engine::Image img = r->Capture();
    // Counts yellow pixels in a rectangle whose right and bottom limits are excluded, with rows
    // counted from the top. The thresholds leave out dim pixels, such as blended glyph edges.
    auto yellow = [&](int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                engine::Color c = img.GetPixel(x, y);
                n += c.r > 0.8f && c.g > 0.75f && c.b < 0.3f;
            }
        return n;
    };
    // The strips between the regions, rows 20 to 23 and columns 160 to 199, are left unjudged as a
    // margin for the text's exact extent.
    EXPECT_GT(yellow(0, 0, 160, 20), 40);   // "16.7 ms (60 fps)" at 14 px
    EXPECT_EQ(yellow(0, 24, 1280, 720), 0); // and nothing below it
    EXPECT_EQ(yellow(200, 0, 1280, 24), 0);
}

// --- animation hooks -----------------------------------------------------------------------------

TEST_F(StageEffects, GiftOpensOnceThenIdlesOpen) {
    std::shared_ptr<engine::SkeletonData> data = engine::BuildHumanoid();
    // The humanoid skeleton only serves as a carrier: the two clips are added under the names that
    // the hook is expected to play, and their lengths set the timing below.
    data->AddAnimation(engine::Animation("in-time_open", 0.5f).Rotate("root", {{0, 0}, {0.5f, 20}}));
    data->AddAnimation(engine::Animation("open_idle", 1.0f).Rotate("root", {{0, 20}, {1.0f, 25}}));
    engine::GameObject* o = world.CreateObject("giftBox");
    auto* skel = o->AddComponent<engine::SkeletonAnimation>(data);
    auto* ev = o->AddComponent<EventAnimation>();
    ev->skeletonGraphic = skel;
    ev->teleport = o->AddComponent<engine::ParticleSystem>();
    ev->teleport->Stop(true); // added playing; authored ones wait for their event
    ev->OpenGift();
    Frames(1);
    ASSERT_TRUE(skel->state().GetCurrent(0));
    EXPECT_EQ(skel->state().GetCurrent(0)->animation()->name(), "in-time_open");
    // With the frame already run this passes the 0.5 s opening, so the queued idle must have taken
    // over. Another 3 s covers three lengths of the idle, which would show if it ended or if the
    // opening came back.
    Seconds(0.6f);
    ASSERT_TRUE(skel->state().GetCurrent(0));
    EXPECT_EQ(skel->state().GetCurrent(0)->animation()->name(), "open_idle");
    EXPECT_TRUE(skel->state().GetCurrent(0)->loop);
    Seconds(3);
    EXPECT_EQ(skel->state().GetCurrent(0)->animation()->name(), "open_idle");

    EXPECT_FALSE(ev->teleport->isPlaying());
    ev->PlayTeleport();
    EXPECT_TRUE(ev->teleport->isPlaying());
    ev->PlayGlow(); // no glow authored: nothing happens
}

} // namespace
