// When the interface sees a frame's touches: before any component's FixedUpdate or Update, and what
// game code then learns from IsPointerOverGameObject.
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/WidgetTestSupport.h"

namespace widgettest {
namespace {

// What the stage's touch control would see of finger 0, frame by frame.
struct StageProbe : Component {
    std::vector<std::string> log;
    int* clicks = nullptr;
    void Note(const char* tick) {
        const Touch* t = Input::FindTouch(0);
        if (!t) return;
        log.push_back(std::string(tick) + " clicks=" + std::to_string(*clicks) +
                      " over=" + (EventSystem::IsPointerOverGameObject() ? "1" : "0") +
                      " over0=" + (EventSystem::IsPointerOverGameObject(0) ? "1" : "0"));
    }
    void FixedUpdate() override { Note("fixed"); }
    void Update() override { Note("update"); }
};

class WidgetInputOrder : public WidgetWorld {
  protected:
    void SetUp() override {
        WidgetWorld::SetUp();
        // 200x100 at the centre: screen x 540..740, y 310..410.
        button = Button::Create(canvas->transform(), "go", Anchor::Center, {0, 0}, {200, 100},
                                Color::Rgb(0x3080e0));
        button->onClick.AddListener([this] {
            ++clicks;
            if (hideOnClick) button->gameObject()->SetActive(false);
        });
        probe = world.CreateObject("stage")->AddComponent<StageProbe>();
        probe->clicks = &clicks;
        Frame();
    }
    // The lines the probe wrote during the next frame.
    std::vector<std::string> NextFrame() {
        probe->log.clear();
        Frame();
        return probe->log;
    }
    Button* button = nullptr;
    StageProbe* probe = nullptr;
    int clicks = 0;
    bool hideOnClick = false;
};

TEST_F(WidgetInputOrder, TheClickIsDeliveredBeforeGameCodeRunsInTheFrameOfTheLift) {
    Input::PressDown(0, {640, 360});
    NextFrame();
    Input::Release(0, {640, 360});
    std::vector<std::string> lift = NextFrame();
    ASSERT_FALSE(lift.empty());
    // Every tick of the lift frame, fixed steps first, already knows the click.
    for (const std::string& line : lift) EXPECT_NE(line.find("clicks=1"), std::string::npos) << line;
    EXPECT_EQ(lift.back(), "update clicks=1 over=1 over0=1");
}

TEST_F(WidgetInputOrder, ATouchPressedOnAnElementStaysTheInterfacesUntilItLifts) {
    struct Case {
        const char* name;
        Vec2 press, moveTo;
        bool hide; // the click hides the button, so nothing is under the lift
        const char* whileMoved;
        const char* atLift;
    } const cases[] = {
        {"pressed on the button, slid onto the stage",
         {640, 360},
         {200, 600},
         false,
         "update clicks=0 over=1 over0=1",
         "update clicks=0 over=1 over0=1"},
        {"a click that hides its button",
         {640, 360},
         {650, 360},
         true,
         "update clicks=0 over=1 over0=1",
         "update clicks=1 over=1 over0=1"},
        {"pressed on the stage, never over the interface",
         {200, 600},
         {100, 650},
         false,
         "update clicks=0 over=0 over0=0",
         "update clicks=0 over=0 over0=0"},
        {"pressed on the stage, slid over the button",
         {200, 600},
         {640, 360},
         false,
         "update clicks=0 over=1 over0=1",
         "update clicks=0 over=1 over0=1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        button->gameObject()->SetActive(true);
        hideOnClick = c.hide;
        clicks = 0;
        Input::PressDown(0, c.press);
        NextFrame();
        Input::MoveTo(0, c.moveTo);
        EXPECT_EQ(NextFrame().back(), c.whileMoved);
        Input::Release(0, c.moveTo);
        EXPECT_EQ(NextFrame().back(), c.atLift);
        // Once lifted, the finger is forgotten: a new press on the stage is the stage's.
        button->gameObject()->SetActive(true);
        Input::PressDown(0, {100, 650});
        EXPECT_EQ(NextFrame().back(), "update clicks=" + std::to_string(clicks) + " over=0 over0=0");
        Input::Release(0, {100, 650});
        Frames(2);
    }
}

} // namespace
} // namespace widgettest
