// Touches reaching widgets: button clicks, canvas groups, scroll views and the "over the interface"
// query, all through the real event system and engine::Input.
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "engine/ui/WidgetTestSupport.h"

namespace widgettest {
namespace {

class WidgetInput : public WidgetWorld {
  protected:
    // A 200x100 button centred at canvas (0, 0): screen x 540..740, y 310..410 at 1280x720.
    Button* MakeButton(Transform* parent = nullptr, std::string name = "play") {
        Button* b = Button::Create(parent ? parent : canvas->transform(), std::move(name), Anchor::Center,
                                   {0, 0}, {200, 100}, Color::Rgb(0x3080e0));
        b->onClick.AddListener([this] { ++clicks; });
        return b;
    }
    int clicks = 0;
};

struct ClickCase {
    const char* name;
    Vec2 press, release;
    bool through; // the touch passes over (760, 360), off the button, on its way
    int clicks;
};

TEST_F(WidgetInput, ButtonClicksOnlyWhenPressAndReleaseAreOnIt) {
    const ClickCase cases[] = {
        {"tap inside", {640, 360}, {640, 360}, false, 1},
        {"slide within", {560, 330}, {720, 390}, false, 1},
        {"out and back", {640, 360}, {650, 360}, true, 1},
        {"release outside", {640, 360}, {800, 360}, false, 0},
        {"press outside", {800, 360}, {640, 360}, false, 0},
        {"on the edge outside", {740, 360}, {740, 360}, false, 0},
    };
    MakeButton();
    Frame();
    for (const ClickCase& c : cases) {
        SCOPED_TRACE(c.name);
        clicks = 0;
        Input::PressDown(0, c.press);
        Frame();
        if (c.through) {
            Input::MoveTo(0, {760, 360});
            Frame();
        }
        Input::MoveTo(0, c.release);
        Frame();
        Input::Release(0, c.release);
        Frame();
        EXPECT_EQ(clicks, c.clicks);
    }
}

TEST_F(WidgetInput, ButtonThatCannotBeUsedTakesNoClickButStillStopsTouches) {
    Button* b = MakeButton();
    GameObject* panel = b->gameObject();
    auto* group = canvas->gameObject()->AddComponent<CanvasGroup>();
    struct Case {
        const char* name;
        bool interactable, groupInteractable;
        int clicks;
    } const cases[] = {
        {"usable", true, true, 1},
        {"not interactable", false, true, 0},
        {"group not interactable", true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clicks = 0;
        b->interactable = c.interactable;
        group->interactable = c.groupInteractable;
        Tap({640, 360});
        EXPECT_EQ(clicks, c.clicks);
        EXPECT_EQ(b->IsInteractable(), c.clicks == 1);
        EXPECT_EQ(EventSystem::current()->Raycast({640, 360}), panel);
    }
    // A button hidden part-way through a press gives no click either.
    b->interactable = true;
    group->interactable = true;
    clicks = 0;
    Input::PressDown(0, {640, 360});
    Frame();
    panel->SetActive(false);
    Frame();
    panel->SetActive(true);
    Input::Release(0, {640, 360});
    Frame();
    EXPECT_EQ(clicks, 0);
}

TEST_F(WidgetInput, ButtonLooksPressedWhileHeldAndDimmedWhenUnusable) {
    Button* b = MakeButton();
    std::vector<std::string> events;
    b->onPointerDown.AddListener([&](const PointerEventData&) { events.push_back("down"); });
    b->onPointerUp.AddListener([&](const PointerEventData&) { events.push_back("up"); });
    b->onClick.AddListener([&] { events.push_back("click"); });
    Graphic* g = b->targetGraphic;
    Frame();
    EXPECT_EQ(g->tint(), b->normalColor);
    Input::PressDown(0, {640, 360});
    Frame();
    EXPECT_TRUE(b->isPressed());
    EXPECT_EQ(g->tint(), b->pressedColor);
    Input::Release(0, {640, 360});
    Frame();
    EXPECT_FALSE(b->isPressed());
    EXPECT_EQ(g->tint(), b->normalColor);
    EXPECT_EQ(events, (std::vector<std::string>{"down", "up", "click"}));

    b->interactable = false;
    Frame();
    EXPECT_EQ(g->tint(), b->disabledColor);
    // The game's own colour stays what it set.
    EXPECT_EQ(g->color, Color::Rgb(0x3080e0));

    // The scale look shrinks while held and comes back exactly.
    b->interactable = true;
    b->transition = ButtonTransition::Scale;
    b->transform()->SetLocalScale({1, 1, 1});
    Input::PressDown(0, {640, 360});
    Frame();
    EXPECT_NEAR(b->transform()->localScale().x, 0.9f, 1e-6f);
    Input::Release(0, {900, 600});
    Frame();
    EXPECT_EQ(b->transform()->localScale(), (Vec3{1, 1, 1}));
}

TEST_F(WidgetInput, CanvasGroupThatDoesNotBlockLetsTouchesThrough) {
    Button* below = MakeButton(nullptr, "below");
    // A full-screen panel above the button.
    auto* cover = UIImage::Create(canvas->transform(), "cover", Anchor::Center, {}, {});
    cover->rectTransform()->Stretch();
    cover->color = {0, 0, 0, 0.5f};
    Tap({640, 360});
    EXPECT_EQ(clicks, 0) << "the panel above takes the touch";
    EXPECT_EQ(EventSystem::current()->Raycast({640, 360}), cover->gameObject());

    auto* group = cover->gameObject()->AddComponent<CanvasGroup>();
    group->blocksRaycasts = false;
    Tap({640, 360});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(EventSystem::current()->Raycast({640, 360}), below->gameObject());

    // A graphic that is no raycast target lets touches through as well; a label on a button
    // (no target by default) leaves the button pressable.
    group->blocksRaycasts = true;
    cover->raycastTarget = false;
    UIText* label = UIText::Create(below->transform(), "label", "Play", 30, Anchor::Center, {}, {200, 100});
    EXPECT_FALSE(label->raycastTarget);
    Tap({640, 360});
    EXPECT_EQ(clicks, 2);
}

TEST_F(WidgetInput, PointerOverInterfaceForThePrimaryPointerAndEachTouch) {
    MakeButton();
    auto* hiddenPanel = UIImage::Create(canvas->transform(), "hidden", Anchor::TopLeft, {0, 0}, {300, 200});
    hiddenPanel->gameObject()->SetActive(false);
    auto* label =
        UIText::Create(canvas->transform(), "label", "Score 10", 30, Anchor::TopRight, {0, 0}, {300, 100});
    (void)label;
    Frame();
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject()) << "no touches";

    Input::PressDown(0, {640, 360}); // on the button
    Input::PressDown(1, {100, 100}); // on the hidden panel: the stage
    Input::PressDown(2, {1200, 40}); // on the label, which takes no touches
    Frame();
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject());
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject(0));
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject(1));
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject(2));
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject(7)) << "no such touch";

    // The primary pointer is the first touch held: once 0 lifts, touch 1 is.
    Input::Release(0, {640, 360});
    Frame();
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject());
    Input::MoveTo(1, {600, 350});
    Frame();
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject());
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject(1));
    // Showing the panel puts it under touch 1; hiding the canvas removes everything.
    Input::MoveTo(1, {100, 100});
    Frame();
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject(1));
    hiddenPanel->gameObject()->SetActive(true);
    Frame();
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject(1));
    canvas->gameObject()->SetActive(false);
    Frame();
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject(1));
    canvas->gameObject()->SetActive(true);
    Input::Release(1, {100, 100});
    Input::Release(2, {1200, 40});
    Frames(2);

    // A lone drag from the stage that ends on a button reads as over the interface on the frame
    // it lifts, so the stage can ignore that release.
    Input::PressDown(0, {300, 500});
    Frame();
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject());
    Input::MoveTo(0, {640, 360});
    Frame();
    Input::Release(0, {640, 360});
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject());
}

// --- scroll views -------------------------------------------------------------------------------

class WidgetScroll : public WidgetInput {
  protected:
    // A 600x300 view centred on the canvas, its content three 600-unit pages wide, one slot per page
    // with a tagged press target.
    void Build() {
        scroll = ScrollRect::Create(canvas->transform(), "scroll", Anchor::Center, {0, 0}, {600, 300}, 1800);
        scroll->inertia = false;
        for (int p = 0; p < 3; ++p) {
            auto* slot = UIImage::Create(scroll->content->transform(), "slot" + std::to_string(p),
                                         Anchor::Left, {p * 600.0f + 200, 0}, {200, 200});
            auto* target = UIImage::Create(slot->transform(), "target", Anchor::Center, {}, {200, 200});
            target->gameObject()->tag = "HetTenDep";
        }
        scroll->onValueChanged.AddListener([this](Vec2 v) {
            ++changes;
            lastValue = v;
        });
        scroll->onPointerDown.AddListener([this](const PointerEventData& e) {
            downs.push_back(e.hit ? e.hit->tag + ":" + e.hit->transform()->parent()->gameObject()->name
                                  : std::string("none"));
        });
        scroll->onPointerUp.AddListener([this](const PointerEventData&) { ++ups; });
        Frame();
    }
    float ContentX() { return scroll->content->anchoredPosition().x; }

    ScrollRect* scroll = nullptr;
    int changes = 0, ups = 0;
    Vec2 lastValue{};
    std::vector<std::string> downs;
};

TEST_F(WidgetScroll, DragMovesTheContentsAnchoredXAndReportsTheChange) {
    struct Case {
        int w, h;
        float scale;
    } const cases[] = {{1280, 720, 1}, {1920, 1080, 1.5f}, {1600, 720, 1.25f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        SetScreen(c.w, c.h);
        Build();
        Vec2 mid{c.w / 2.0f, c.h / 2.0f};
        // 300 pixels to the left, in 10 frames: a third of a page at 1280 wide.
        Drag(mid, mid - Vec2{300, 0}, 10);
        EXPECT_NEAR(ContentX(), -300 / c.scale, 0.01f);
        EXPECT_NEAR(scroll->content->anchoredPosition().y, 0, 1e-4f) << "horizontal only";
        EXPECT_GE(changes, 5);
        EXPECT_NEAR(lastValue.x, (300 / c.scale) / 1200, 1e-3f); // 1200 units can be scrolled
        EXPECT_EQ(ups, 1);
        ASSERT_EQ(downs.size(), 1u);
        EXPECT_EQ(downs[0], "HetTenDep:slot0") << "the press target on top of the slot";
        world.DestroyImmediate(scroll->gameObject());
        changes = ups = 0;
        downs.clear();
    }
}

TEST_F(WidgetScroll, PressesReportTheTaggedTargetUnderThePointer) {
    Build();
    // Slot 0's target spans canvas x -100..100; the view -300..300.
    Tap({640 + 90, 360});
    Tap({640 - 290, 360}); // the view's own background, left of the slot
    ASSERT_EQ(downs.size(), 2u);
    EXPECT_EQ(downs[0], "HetTenDep:slot0");
    EXPECT_EQ(downs[1], "Untagged:UI") << "the view itself, whose parent is the canvas";
    EXPECT_EQ(ups, 2);
    EXPECT_EQ(changes, 0) << "taps do not move the content";
    // Slot 1 (canvas x 500..700) lies outside the view: clipped away for touches too.
    EXPECT_EQ(EventSystem::current()->Raycast({640 + 550, 360}), nullptr);
    Tap({640 + 550, 360});
    EXPECT_EQ(downs.size(), 2u);
}

TEST_F(WidgetScroll, ElasticEndsSpringBackAndTweensReportChangesToo) {
    Build();
    // Pulled right past the first page: the content gives, then springs back to 0 after release.
    Drag({640, 360}, {840, 360}, 8);
    EXPECT_GT(ContentX(), 0);
    EXPECT_LT(ContentX(), 200) << "a pull past the end moves less than the finger";
    Frames(60);
    EXPECT_NEAR(ContentX(), 0, 0.5f);

    // A snapping tween moving the content is reported as a change as well.
    changes = 0;
    TweenAnchorPosX(scroll->content, -600, 0.2f);
    Frames(20);
    EXPECT_NEAR(ContentX(), -600, 0.01f);
    EXPECT_GE(changes, 10);
    EXPECT_NEAR(lastValue.x, 0.5f, 1e-3f);
    Frames(30);
    EXPECT_NEAR(ContentX(), -600, 0.01f) << "the view does not fight the tween's end place";
}

TEST_F(WidgetScroll, ButtonInsideAScrollGivesWayToADrag) {
    Build();
    Button* b = MakeButton(scroll->content->transform()->GetChild(0), "buy");
    b->rectTransform()->Place(Anchor::Center, {0, 0}, {150, 150});
    Tap({640, 360});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(ups, 0) << "the button held that press, not the scroll";
    Drag({640, 360}, {640 - 60, 360}, 6);
    EXPECT_EQ(clicks, 1) << "a drag is no click";
    EXPECT_NEAR(ContentX(), -60, 0.01f);
    EXPECT_FALSE(b->isPressed());

    // A disabled scroll view (the lottery running) does not move.
    scroll->SetEnabled(false);
    Drag({640, 360}, {340, 360}, 6);
    EXPECT_NEAR(ContentX(), -60, 0.01f);
}

} // namespace
} // namespace widgettest
