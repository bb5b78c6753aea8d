// Keys reaching widgets through the real event system and engine::Input: which panel is on top,
// Enter and Escape on its default and cancel buttons, and Tab's focus ring.
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FocusRing.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/WidgetTestSupport.h"

namespace widgettest {
namespace {

class WidgetKeys : public WidgetWorld {
  protected:
    GameObject* Panel(Transform* parent, const char* name, bool stretched = true) {
        GameObject* p = world.CreateObject(name, parent);
        auto* rt = p->AddComponent<RectTransform>();
        if (stretched)
            rt->Stretch();
        else
            rt->Place(Anchor::Center, {0, 0}, {600, 400});
        return p;
    }
    Button* Make(Transform* parent, const char* name, Vec2 at) {
        Button* b = Button::Create(parent, name, Anchor::Center, at, {120, 60}, Color::Rgb(0x3080e0));
        b->onClick.AddListener([this, name] { pressed.push_back(name); });
        return b;
    }
    void Key(Key k) {
        Input::KeyEvent(k, true);
        Frame();
        Input::KeyEvent(k, false);
        Frame();
    }
    EventSystem& ES() { return world.Service<EventSystem>(); }
    std::string Focus() { return ES().focused() ? ES().focused()->gameObject()->name : ""; }
    std::string TopRoot() {
        EventSystem::KeyPanel top;
        ES().TopmostPanel(top);
        return top.root ? top.root->name : "";
    }
    std::vector<std::string> pressed;
};

TEST_F(WidgetKeys, TheTopmostPanelIsTheLastDrawnHoldingAButtonOnTheCanvasDrawnLast) {
    // menu (buttons) < hud (no buttons) on the overlay; a pop-up stretched inside the menu; a second
    // canvas drawn above; a card (not stretched) inside the pop-up is still the pop-up's.
    GameObject* menu = Panel(canvas->transform(), "menu");
    Make(menu->transform(), "play", {0, 0});
    GameObject* popup = Panel(menu->transform(), "popup");
    GameObject* card = Panel(popup->transform(), "card", false);
    Make(card->transform(), "ok", {0, -100});
    GameObject* hud = Panel(canvas->transform(), "hud");
    Canvas* over = Canvas::Create(world, "Over", 5);
    GameObject* video = Panel(over->transform(), "video");
    Make(video->transform(), "close", {500, 300});
    struct Case {
        const char* name;
        bool popup, video;
        const char* top;
    } cases[] = {
        {"the canvas drawn last wins", true, true, "video"},
        {"a canvas without shown buttons is passed over", true, false, "popup"},
        {"hidden, the pop-up is not on top", false, false, "menu"},
    };
    (void)hud; // drawn after the menu, but holding no button
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        popup->SetActive(c.popup);
        video->SetActive(c.video);
        Frame();
        EXPECT_EQ(TopRoot(), c.top);
    }
    // Touches passing through a pop-up's layer pass the keys through too.
    popup->SetActive(true);
    popup->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    Frame();
    EXPECT_EQ(TopRoot(), "menu");
}

TEST_F(WidgetKeys, EnterAndEscapePressTheTopPanelsDefaultAndCancelButtons) {
    GameObject* result = Panel(canvas->transform(), "result");
    Make(result->transform(), "next", {-100, 0})->MarkDefault();
    Make(result->transform(), "home", {100, 0})->MarkCancel();
    GameObject* lower = Panel(canvas->transform(), "lower");
    lower->transform()->SetSiblingIndex(0); // drawn first, so under the result
    Make(lower->transform(), "lowerBack", {0, 200})->MarkCancel();
    int unanswered = 0;
    ES().escapeNotTaken = [&] { ++unanswered; };
    Frame();
    Key(Key::Return);
    Key(Key::Escape);
    EXPECT_EQ(pressed, (std::vector<std::string>{"next", "home"}));
    // Alt+Enter is the window's full-screen key; Space presses only a focused button.
    Input::KeyEvent(Key::LeftAlt, true);
    Key(Key::Return);
    Input::KeyEvent(Key::LeftAlt, false);
    Key(Key::Space);
    EXPECT_EQ(pressed.size(), 2u);
    EXPECT_EQ(unanswered, 0);
    // The panel gone, the one below answers; with no cancel button anywhere Escape is not taken.
    result->SetActive(false);
    Frame();
    Key(Key::Escape);
    EXPECT_EQ(pressed.back(), "lowerBack");
    lower->SetActive(false);
    Frame();
    Key(Key::Escape);
    Key(Key::Return);
    EXPECT_EQ(pressed.size(), 3u);
    EXPECT_EQ(unanswered, 1);
}

TEST_F(WidgetKeys, TabWalksTheUsableButtonsInReadingOrderWithAFocusRing) {
    GameObject* p = Panel(canvas->transform(), "grid");
    // Built out of order: rows top to bottom, each left to right, a little unevenly placed.
    Make(p->transform(), "c", {-150, -8});
    Make(p->transform(), "b", {150, 105});
    Make(p->transform(), "a", {-150, 100});
    Make(p->transform(), "d", {150, 0})->interactable = false;
    Make(p->transform(), "e", {0, -150});
    Frame();
    std::vector<std::string> forward, back;
    for (int i = 0; i < 5; ++i) {
        Key(Key::Tab);
        forward.push_back(Focus());
    }
    Input::KeyEvent(Key::RightShift, true);
    for (int i = 0; i < 3; ++i) {
        Key(Key::Tab);
        back.push_back(Focus());
    }
    Input::KeyEvent(Key::RightShift, false);
    Input::KeyEvent(Key::LeftAlt, true);
    Key(Key::Tab); // leaving the window, not moving the focus
    Input::KeyEvent(Key::LeftAlt, false);
    Frame();
    back.push_back(Focus());
    EXPECT_EQ(forward, (std::vector<std::string>{"a", "b", "c", "e", "a"}));
    EXPECT_EQ(back, (std::vector<std::string>{"e", "c", "b", "b"}));

    // The ring is drawn over the focused button, a little larger, and moves with the focus.
    Transform* ring = p->transform()->Find("b/focusRing");
    ASSERT_NE(ring, nullptr);
    EXPECT_TRUE(ring->gameObject()->activeInHierarchy());
    EXPECT_NE(ring->gameObject()->GetComponent<FocusRing>(), nullptr);
    Rect rr = ring->gameObject()->GetComponent<RectTransform>()->ScreenRect();
    Rect br = p->transform()->Find("b")->gameObject()->GetComponent<RectTransform>()->ScreenRect();
    EXPECT_NEAR(rr.w, br.w + 2 * ES().focusRingMargin, 0.01f);
    EXPECT_NEAR(rr.center().x, br.center().x, 0.01f);
    EXPECT_EQ(ES().Raycast(br.center())->name, "b") << "the ring takes no touches";

    // Enter and Space press the focused button, whatever the default is.
    Key(Key::Space);
    Key(Key::Return);
    EXPECT_EQ(pressed, (std::vector<std::string>{"b", "b"}));

    // Unusable, or touched elsewhere, the focus goes and the ring with it.
    p->transform()->Find("b")->gameObject()->GetComponent<Button>()->interactable = false;
    Frame();
    EXPECT_EQ(Focus(), "");
    EXPECT_FALSE(ring->gameObject()->activeInHierarchy());
    Key(Key::Tab);
    EXPECT_EQ(Focus(), "a");
    Tap({20, 20});
    EXPECT_EQ(Focus(), "");
    EXPECT_FALSE(p->transform()->Find("a/focusRing")->gameObject()->activeInHierarchy());
}

} // namespace
} // namespace widgettest
