#include "app/UiVerbs.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/automation/Automation.h"
#include "engine/core/Input.h"
#include "engine/core/Parse.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"

namespace app {
namespace {

using Args = std::vector<std::string>;
using engine::GameObject;
using engine::Input;
using engine::Vec2;

// Far enough off any screen for tests of the edges, near enough for exact float arithmetic.
constexpr float kMaxPixel = 100000;
constexpr int kMaxFingerId = 999999;
constexpr float kMaxDragSeconds = 3600;

bool ParseNumber(const std::string& s, float& out) {
    std::optional<float> v = engine::ParseNumber<float>(s, -kMaxPixel, kMaxPixel);
    out = v.value_or(0);
    return v.has_value();
}

bool ParseId(const std::string& s, int& out) {
    std::optional<int> v = engine::ParseNumber<int>(s, 0, kMaxFingerId);
    out = v.value_or(0);
    return v.has_value();
}

bool ParseSeconds(const std::string& s, float& out) {
    std::optional<float> v = engine::ParseNumber<float>(s, 0, kMaxDragSeconds);
    out = v.value_or(0);
    return v.has_value();
}

// A finger that is down and not lifting this frame.
bool IsDown(int id) {
    const engine::Touch* t = Input::FindTouch(id);
    return t && t->phase != engine::TouchPhase::Ended && t->phase != engine::TouchPhase::Canceled;
}

// "" while another finger may go down.
std::string RoomForAFinger() {
    if (Input::FingersDown() < Input::kMaxTouches) return "";
    return std::to_string(Input::kMaxTouches) + " fingers are down already, the most there can be at once";
}

// Plays a drag's moves, one per frame, then its release: Update runs in every frame, and what it
// feeds Input arrives at the start of the next one.
class DragPlayer final : public engine::WorldService {
  public:
    explicit DragPlayer(engine::World&) {}
    void Start(int id, Vec2 from, Vec2 to, int steps) {
        id_ = id;
        from_ = from;
        to_ = to;
        steps_ = steps;
        step_ = 0;
        active_ = true;
        Input::PressDown(id, from);
    }
    void Update(float) override {
        if (!active_) return;
        if (step_ < steps_) {
            ++step_;
            Input::MoveTo(id_, Lerp(from_, to_, static_cast<float>(step_) / static_cast<float>(steps_)));
            return;
        }
        Input::Release(id_, to_);
        active_ = false;
    }

  private:
    int id_ = 0, steps_ = 1, step_ = 0;
    Vec2 from_, to_;
    bool active_ = false;
};

std::string HiddenReason(const GameObject* go) {
    // The highest hidden object is the one the script writer needs to know about.
    const GameObject* hidden = nullptr;
    for (const engine::Transform* t = go->transform(); t; t = t->parent())
        if (!t->gameObject()->activeSelf()) hidden = t->gameObject();
    if (!hidden || hidden == go) return "it is hidden";
    return "it is hidden (" + hidden->Path() + " is hidden)";
}

// Why the widget cannot be tapped now, "" when it can; `centre` is then where to touch. `waiting` says
// whether the reason may pass by itself (the widget not built, hidden, sliding in, covered for now).
std::string TapProblem(const std::string& path, Vec2& centre, bool& waiting) {
    waiting = true;
    engine::World* world = engine::World::current();
    if (!world) return "tap: the game is not running";
    GameObject* go = world->Find(path);
    if (!go || go->isDestroyed()) return "tap " + path + ": no such object";
    if (!go->activeInHierarchy()) return "tap " + path + ": " + HiddenReason(go);
    auto* rt = go->GetComponent<engine::RectTransform>();
    if (!rt || !rt->canvas()) {
        waiting = false;
        return "tap " + path + ": it is not an interface element";
    }
    GameObject* target = engine::EventSystem::PressTargetFor(go);
    if (!target) {
        waiting = false;
        return "tap " + path + ": nothing there takes taps";
    }
    if (auto* b = target->GetComponent<engine::Button>(); b && !b->IsInteractable())
        return "tap " + path + ": the button is not interactable";
    engine::EventSystem* es = engine::EventSystem::current();
    if (!es) return "tap " + path + ": no canvas takes touches";
    centre = rt->LocalToScreen(rt->rect().center());
    if (centre.x < 0 || centre.y < 0 || centre.x >= static_cast<float>(engine::Screen::width) ||
        centre.y >= static_cast<float>(engine::Screen::height))
        return "tap " + path + ": its centre is off the screen";
    // The touch must land on the widget itself, not on a panel over it.
    GameObject* hit = es->Raycast(centre);
    if (!hit) return "tap " + path + ": nothing at its centre takes touches";
    bool onIt =
        hit == go || hit->transform()->IsChildOf(go->transform()) ||
        // A label or icon that takes no touches of its own, on its button.
        (go->transform()->IsChildOf(hit->transform()) && engine::EventSystem::PressTargetFor(hit) == target);
    if (!onIt) return "tap " + path + ": it is covered by " + hit->Path();
    waiting = false;
    if (IsDown(0)) return "tap " + path + ": touch 0 is already down";
    return "";
}

std::string Tap(const std::string& path, engine::ScriptPause& pause) {
    Vec2 centre;
    bool waiting = false;
    // A widget that is not there yet (the scene loading, a panel opening) is waited for, as long as
    // the script waits for anything.
    if (std::string problem = TapProblem(path, centre, waiting); !problem.empty()) {
        pause.again = waiting;
        return problem;
    }
    // Input holds back the release of a touch that began in the same frame, so the press lands in
    // the first frame and the release in the second.
    Input::PressDown(0, centre);
    Input::Release(0, centre);
    pause.frames = 2;
    return "";
}

std::string CheckTouch(const Args& a) {
    if (a[0] != "down" && a[0] != "move" && a[0] != "up") return "touch needs down, move or up";
    float x, y;
    if (!ParseNumber(a[1], x) || !ParseNumber(a[2], y))
        return "touch needs pixel coordinates X Y from -100000 to 100000";
    int id;
    if (a.size() > 3 && !ParseId(a[3], id)) return "touch needs a finger id from 0 to 999999";
    return "";
}

std::string Touch(const Args& a, engine::ScriptPause& pause) {
    float x = 0, y = 0;
    ParseNumber(a[1], x);
    ParseNumber(a[2], y);
    int id = 0;
    if (a.size() > 3) ParseId(a[3], id);
    std::string who = "touch " + a[0] + ": finger " + std::to_string(id);
    if (a[0] == "down") {
        if (IsDown(id)) return who + " is already down";
        if (std::string full = RoomForAFinger(); !full.empty()) return "touch down: " + full;
        Input::PressDown(id, {x, y});
    } else {
        if (!IsDown(id)) return who + " is not down";
        if (a[0] == "move")
            Input::MoveTo(id, {x, y});
        else
            Input::Release(id, {x, y});
    }
    pause.frames = 1;
    return "";
}

std::string CheckDrag(const Args& a) {
    float v;
    for (int i = 0; i < 4; ++i)
        if (!ParseNumber(a[static_cast<size_t>(i)], v))
            return "drag needs pixel coordinates X0 Y0 X1 Y1 from -100000 to 100000";
    if (!ParseSeconds(a[4], v)) return "drag needs a time in seconds from 0 to 3600";
    int id;
    if (a.size() > 5 && !ParseId(a[5], id)) return "drag needs a finger id from 0 to 999999";
    return "";
}

std::string Drag(const Args& a, engine::ScriptPause& pause) {
    engine::World* world = engine::World::current();
    if (!world) return "drag: the game is not running";
    float v[5];
    for (size_t i = 0; i < 4; ++i) ParseNumber(a[i], v[i]);
    ParseSeconds(a[4], v[4]);
    int id = 0;
    if (a.size() > 5) ParseId(a[5], id);
    if (IsDown(id)) return "drag: finger " + std::to_string(id) + " is already down";
    if (std::string full = RoomForAFinger(); !full.empty()) return "drag: " + full;
    // Frames of the headless clock; at least one move, so a drag always ends where it says.
    int steps = std::max(1, static_cast<int>(std::lround(v[4] * 60)));
    world->Service<DragPlayer>().Start(id, {v[0], v[1]}, {v[2], v[3]}, steps);
    pause.frames = steps + 2; // the press, the moves, the release
    return "";
}

} // namespace

void AddUiVerbs(engine::Script& script) {
    script.AddVerb("tap",
                   {1, 1, nullptr, [](const Args& a, engine::ScriptPause& p) { return Tap(a[0], p); }});
    script.AddVerb("touch", {3, 4, CheckTouch, Touch});
    script.AddVerb("drag", {5, 6, CheckDrag, Drag});
    engine::Automation::SetSection("ui", [] {
        engine::World* w = engine::World::current();
        return w ? engine::UiSnapshot(*w) : nlohmann::json::object();
    });
}

} // namespace app
