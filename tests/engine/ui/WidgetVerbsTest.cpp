// The script's tap, touch and drag commands against real widgets, in process: the same frame loop
// as the game (Input, then the world's frame, then the script between frames).
#include <functional>
#include <string>
#include <vector>

#include "app/UiVerbs.h"
#include "engine/automation/Automation.h"
#include "engine/automation/Script.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "engine/ui/WidgetTestSupport.h"

namespace widgettest {
namespace {

// Notes what every frame's touch list looked like, as the stage's touch control sees it.
struct TouchLog : Component {
    // One entry for each touch in each frame, such as "0 began 640,360": finger id, phase, then
    // the position cut to whole pixels.
    std::vector<std::string> seen;
    void Update() override {
        for (const Touch& t : Input::touches()) {
            // Indexed by the numeric value of the touch's phase, so the words must stay in the
            // order of that enum and cover all its values.
            const char* phase[] = {"began", "moved", "still", "ended", "cancelled"};
            seen.push_back(std::to_string(t.fingerId) + " " + phase[static_cast<int>(t.phase)] + " " +
                           std::to_string(static_cast<int>(t.position.x)) + "," +
                           std::to_string(static_cast<int>(t.position.y)));
        }
    }
};

// Runs `action` in its Update once `frames` frames have passed: a panel that opens later.
struct Later : Component {
    int frames = 0;
    std::function<void()> action;
    void Update() override {
        // The test comes before the decrement, so 90 lets 90 updates pass and acts in the next
        // one. The counter then goes below zero, which keeps the action from running again. An
        // empty action is allowed and does nothing.
        if (frames-- == 0 && action) action();
    }
};

// Sets up widgets that answer a tap in different ways: usable, locked, inside a hidden panel,
// covered by a pop-up, or taking no taps at all. Run feeds a script to them frame by frame, and
// the tests read the outcome from the script's error, the click counts and the touch log. Paths
// and positions in the scripts depend on the names and places given in SetUp, so the two must
// change together.
class WidgetVerbs : public WidgetWorld {
  protected:
    void SetUp() override {
        WidgetWorld::SetUp();
        // Script paths start at the canvas object's name, as in UIManager/mainPanel/playBtn.
        canvas->gameObject()->name = "UIManager";
        Transform* root = canvas->transform();
        GameObject* main = world.CreateObject("mainPanel", root);
        main->AddComponent<RectTransform>()->Stretch();
        play = Button::Create(main->transform(), "playBtn", Anchor::Center, {0, 0}, {200, 80}, {1, 1, 1, 1},
                              "Play");
        play->onClick.AddListener([this] { ++playClicks; });
        Button* locked = Button::Create(main->transform(), "lockedBtn", Anchor::Center, {0, -120}, {200, 80},
                                        {1, 1, 1, 1});
        locked->interactable = false;
        GameObject* sub = world.CreateObject("sub", main->transform());
        sub->AddComponent<RectTransform>()->Stretch();
        Button::Create(sub->transform(), "innerBtn", Anchor::Center, {0, 120}, {200, 80}, {1, 1, 1, 1});
        // Only the panel is switched off; innerBtn stays active itself, so the reason it is hidden
        // has to be found in its parent.
        sub->SetActive(false);
        Button::Create(main->transform(), "coveredBtn", Anchor::TopLeft, {20, -20}, {100, 60}, {1, 1, 1, 1});
        // Created after mainPanel under the same root, so it is drawn above it. It spans 300x200
        // pixels from the top left corner and takes in all of coveredBtn, which lies from (20, 20)
        // to (120, 80).
        UIImage::Create(root, "popup", Anchor::TopLeft, {0, 0}, {300, 200}, {0, 0, 0, 0.5f});
        // On the screen this spans x 340 to 940 and y 540 to 660, so the scripted drag from (640,
        // 600) starts at its centre.
        scroll = ScrollRect::Create(main->transform(), "scroll", Anchor::Bottom, {0, 60}, {600, 120}, 1800);
        // Without this the content could glide on after the release, and the drag test could not
        // expect an exact distance.
        scroll->inertia = false;
        UIText::Create(main->transform(), "goldTxt", "1500", 30, Anchor::TopRight, {-20, -20}, {200, 40});
        auto* bar = UIImage::Create(main->transform(), "progress", Anchor::Top, {0, -20}, {300, 20});
        bar->SetFill(FillMethod::Horizontal, 0.25f);
        // Outside the canvas on purpose: the tests also use it as an object that is not a widget.
        log = world.CreateObject("log")->AddComponent<TouchLog>();
        app::AddUiVerbs(script);
    }
    void TearDown() override {
        // Sections are kept by Automation itself and not by this fixture, so this one is removed
        // before the base class lets go of the world.
        Automation::RemoveSection("ui");
        WidgetWorld::TearDown();
    }
    // Runs the script to its end as the game's loop would; the number of frames it took.
    int Run(const std::string& text) {
        EXPECT_TRUE(script.LoadText(text)) << script.error();
        int frames = 0;
        // The first step comes before any frame, so a script that ends or fails at once returns 0.
        if (!script.Advance()) return frames;
        // The limit ends a script that never finishes. It has to stay above the 600 frames a tap
        // may wait, or the run would stop before the tap reports its failure.
        while (frames < 1000) {
            Frame();
            ++frames;
            // The script moves on only between frames, so a touch it feeds is seen by the widgets
            // in the frame that follows.
            if (!script.Advance()) break;
        }
        return frames;
    }

    Script script;
    Button* play = nullptr;
    ScrollRect* scroll = nullptr;
    TouchLog* log = nullptr;
    int playClicks = 0;
};

TEST_F(WidgetVerbs, TapTouchAndDragDriveTheWidgetsLikeFingers) {
    int frames = Run("tap UIManager/mainPanel/playBtn\n"
                     "tap UIManager/mainPanel/playBtn/Text   # the label leads to its button\n"
                     "touch down 900 300\n"
                     "touch move 950 320\n"
                     "touch down 100 500 3\n"
                     "touch up 950 320\n"
                     "touch up 100 500 3\n"
                     "drag 640 600 340 600 0.5\n");
    EXPECT_FALSE(script.failed()) << script.error();
    EXPECT_EQ(playClicks, 2);
    // Two taps of 2 frames, five touch events of 1, a drag of 30 moves plus press and release.
    EXPECT_EQ(frames, 2 + 2 + 5 + 32);
    // The drag moved the scroll's content by the finger's 300 pixels, and left no touch behind.
    EXPECT_NEAR(scroll->content->anchoredPosition().x, -300, 0.01f);
    // The last scripted frame still listed the touch as ended; one more frame is needed for it to
    // leave the list.
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);

    auto has = [&](const std::string& s) {
        return std::find(log->seen.begin(), log->seen.end(), s) != log->seen.end();
    };
    EXPECT_TRUE(has("0 began 640,360"));
    EXPECT_TRUE(has("0 ended 640,360"));
    EXPECT_TRUE(has("0 began 900,300"));
    EXPECT_TRUE(has("0 moved 950,320"));
    EXPECT_TRUE(has("3 began 100,500"));
    EXPECT_TRUE(has("0 ended 950,320"));
    EXPECT_TRUE(has("3 ended 100,500"));
    // Half a second is 30 frames, and 300 pixels over 30 frames are 10 a step: 640 goes to 630
    // first.
    EXPECT_TRUE(has("0 moved 630,600")) << "the first of 30 even steps";
    EXPECT_TRUE(has("0 ended 340,600"));
}

TEST_F(WidgetVerbs, DumpListsTheShownWidgetsByPath) {
    GameObject* main = world.Find("UIManager/mainPanel");
    // Two siblings with one name: the first made keeps the plain path and the second is listed as
    // dmg#2.
    UIText::Create(main->transform(), "dmg", "-30", 30, Anchor::Center, {0, 0}, {100, 40});
    UIText::Create(main->transform(), "dmg", "-60", 30, Anchor::Center, {0, 40}, {100, 40});
    Run("frames 1\n");
    nlohmann::json snap = Automation::Snapshot();
    // A missing path gives a null value, so the same helper can show that something is absent, and
    // a wrong path fails the comparison instead of following a null pointer.
    auto at = [&](const std::string& path) {
        const nlohmann::json* v = Automation::Lookup(snap, path);
        return v ? *v : nlohmann::json();
    };
    EXPECT_EQ(at("ui.UIManager/mainPanel/playBtn.shown"), true);
    EXPECT_EQ(at("ui.UIManager/mainPanel/playBtn.interactable"), true);
    EXPECT_EQ(at("ui.UIManager/mainPanel/lockedBtn.interactable"), false);
    EXPECT_EQ(at("ui.UIManager/mainPanel/playBtn/Text.text"), "Play");
    EXPECT_EQ(at("ui.UIManager/mainPanel/goldTxt.text"), "1500");
    EXPECT_NEAR(at("ui.UIManager/mainPanel/progress.fill").get<double>(), 0.25, 1e-6);
    // The hidden panel itself is still listed; the dump only stops going deeper there.
    EXPECT_EQ(at("ui.UIManager/mainPanel/sub.shown"), false);
    EXPECT_TRUE(at("ui.UIManager/mainPanel/sub/innerBtn").is_null()) << "nothing below a hidden panel";
    EXPECT_TRUE(at("ui.log").is_null()) << "objects of the stage are not widgets";
    EXPECT_EQ(at("ui.UIManager/mainPanel/dmg.text"), "-30");
    EXPECT_EQ(at("ui.UIManager/mainPanel/dmg#2.text"), "-60") << "same-named siblings are kept apart";
}

TEST_F(WidgetVerbs, MistakesNameTheirLine) {
    struct Case {
        const char* script;
        const char* error;
    } const cases[] = {
        {"frames 1\ntap UIManager/mainPanel/nope\n",
         "script line 2: tap UIManager/mainPanel/nope: no such object"},
        {"tap UIManager/mainPanel/sub\n", "line 1: tap UIManager/mainPanel/sub: it is hidden"},
        {"tap UIManager/mainPanel/sub/innerBtn\n", "it is hidden (UIManager/mainPanel/sub is hidden)"},
        {"tap UIManager/mainPanel/lockedBtn\n", "the button is not interactable"},
        {"tap UIManager/mainPanel/coveredBtn\n", "it is covered by UIManager/popup"},
        {"tap UIManager/mainPanel/goldTxt\n", "nothing there takes taps"},
        {"tap log\n", "it is not an interface element"},
        {"touch up 10 10\n", "script line 1: touch up: finger 0 is not down"},
        {"touch down 10 10 2\ntouch down 20 20 2\n", "script line 2: touch down: finger 2 is already down"},
        {"touch down 10 10\ndrag 0 0 5 5 0.1\n", "script line 2: drag: finger 0 is already down"},
        {"touch down 10 10\ntap UIManager/mainPanel/playBtn\n", "touch 0 is already down"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // Several cases leave a finger down, which would make a later case fail with the wrong
        // message.
        Input::Reset();
        // A new script drops the error and position of the last case, and also its verbs, so these
        // are added again before loading.
        script = Script();
        app::AddUiVerbs(script);
        // These lines are well formed: Run expects them to load, and the failure has to come while
        // they are carried out. Where waiting might help, the tap first uses up its retries.
        Run(c.script);
        EXPECT_TRUE(script.failed());
        EXPECT_NE(script.error().find(c.error), std::string::npos) << script.error();
    }
    // The last case taps a usable button while finger 0 is held down; it has to be refused without
    // a click.
    EXPECT_EQ(playClicks, 0);

    // Malformed lines fail when the file is read, before any frame.
    const Case load[] = {
        {"touch sideways 1 2\n", "script line 1: touch needs down, move or up"},
        {"touch down 1\n", "touch takes 3 to 4 arguments, got 2"},
        {"touch down x 2\n", "touch needs pixel coordinates"},
        {"touch down 1 2 -1\n", "touch needs a finger id"},
        {"frames 1\ndrag 1 2 3 4\n", "script line 2: drag takes 5 to 6 arguments, got 4"},
        {"drag 1 2 3 4 -1\n", "drag needs a time in seconds"},
        {"tap\n", "tap takes 1 argument, got 0"},
    };
    for (const Case& c : load) {
        SCOPED_TRACE(c.script);
        Script s;
        app::AddUiVerbs(s);
        // LoadText itself has to return false here; the script is never advanced, so no verb is
        // carried out.
        EXPECT_FALSE(s.LoadText(c.script));
        EXPECT_NE(s.error().find(c.error), std::string::npos) << s.error();
    }
}

TEST_F(WidgetVerbs, TapWaitsForAWidgetThatIsNotThereOrNotShownYet) {
    GameObject* main = world.Find("UIManager/mainPanel");
    int lateClicks = 0;
    struct Case {
        const char* name;
        const char* line;
        std::function<void()> action; // run after 90 frames
        bool ok;
    } const cases[] = {
        {"built later", "tap UIManager/mainPanel/lateBtn",
         [&] {
             Button::Create(main->transform(), "lateBtn", Anchor::Center, {300, 0}, {100, 60}, {1, 1, 1, 1})
                 ->onClick.AddListener([&] { ++lateClicks; });
         },
         true},
        {"its panel shown later", "tap UIManager/mainPanel/sub/innerBtn",
         [&] { world.Find("UIManager/mainPanel/sub")->SetActive(true); }, true},
        {"made usable later", "tap UIManager/mainPanel/lockedBtn",
         [&] { world.Find("UIManager/mainPanel/lockedBtn")->GetComponent<Button>()->interactable = true; },
         true},
        {"uncovered later", "tap UIManager/mainPanel/coveredBtn",
         [&] { world.Find("UIManager/popup")->SetActive(false); }, true},
        {"never comes", "tap UIManager/mainPanel/nope", nullptr, false},
    };
    // The cases share one world and what an action changes stays changed, so each waits for a
    // different widget.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Later* later = world.CreateObject("later")->AddComponent<Later>();
        // The action comes in the 91st update. The script tries again after that frame, so with
        // two frames for the tap and one for the wait the total is about 94.
        later->frames = 90;
        later->action = c.action;
        script = Script();
        app::AddUiVerbs(script);
        int frames = Run(std::string(c.line) + "\nframes 1\n");
        if (c.ok) {
            EXPECT_FALSE(script.failed()) << script.error();
            // It went on within a frame or two of the widget's arrival, then tapped (2) and waited (1).
            EXPECT_GE(frames, 90 + 3);
            EXPECT_LE(frames, 90 + 5);
        } else {
            EXPECT_TRUE(script.failed());
            EXPECT_NE(script.error().find(
                          "line 1: tap UIManager/mainPanel/nope: no such object (waited 600 frames)"),
                      std::string::npos)
                << script.error();
            // The first try is made before any frame, so the last of kRetryFrames tries comes one
            // frame short of that number.
            EXPECT_EQ(frames, ScriptPause::kRetryFrames - 1);
        }
        // Each case brings its own countdown object; the old one is removed so that they don't
        // pile up in the shared world.
        world.Destroy(later->gameObject());
    }
    // The tap was tried again and again while the button was missing, yet the button may be
    // pressed only once.
    EXPECT_EQ(lateClicks, 1);

    // What cannot change by waiting fails at once.
    for (const char* line : {"tap log", "tap UIManager/mainPanel/goldTxt"}) {
        SCOPED_TRACE(line);
        script = Script();
        app::AddUiVerbs(script);
        // No frames means the very first step failed: a stage object does not become a widget by
        // waiting, nor does a label start to take taps.
        EXPECT_EQ(Run(line), 0);
        EXPECT_TRUE(script.failed());
    }
}

} // namespace
} // namespace widgettest
