/*
 * Collects raw touch, key, wheel and controller events and turns them into the state that one
 * frame sees. The event methods write only to queues and queued copies; BeginFrame applies these
 * to the live state, keys, controllers and wheel first, then touches, and last derives the
 * mouse-style pointer from the touches. Between two BeginFrame calls the getters change only
 * through CancelAll or Reset. Events that would hide a press or release within one frame stay
 * queued for the next.
 */
#include "engine/core/Input.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

namespace engine {

void Input::PressDown(int id, Vec2 screen) {
    if (queue_.size() < kMaxQueued) queue_.push_back({Event::Down, id, screen});
}
void Input::MoveTo(int id, Vec2 screen) {
    if (queue_.size() < kMaxQueued) queue_.push_back({Event::Move, id, screen});
}
void Input::Release(int id, Vec2 screen) {
    if (queue_.size() < kMaxQueued) queue_.push_back({Event::Up, id, screen});
}

// Queued releases are not subtracted, and repeated presses of one finger count once. With finger 1
// held and Down 1, Down 2, Up 2, Down 2 queued, the result is 2.
int Input::FingersDown() {
    int n = 0;
    for (const Touch& t : touches_) n += t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
    std::vector<int> pressed;
    for (const Event& e : queue_) {
        if (e.kind != Event::Down || FindTouch(e.id) ||
            std::find(pressed.begin(), pressed.end(), e.id) != pressed.end())
            continue;
        pressed.push_back(e.id);
        ++n;
    }
    return n;
}

// Cancelled touches stay in the list until the next BeginFrame erases them. If no new press is
// queued by then, the pointer finds no touch and reports its release.
void Input::CancelAll() {
    queue_.clear();
    for (Touch& t : touches_) t.phase = TouchPhase::Canceled;
}

void Input::Reset() {
    queue_.clear();
    touches_.clear();
    pointerHeld_ = pointerDown_ = pointerUp_ = false;
    keyQueue_.clear();
    keys_ = {};
    pads_ = {};
    wheel_ = wheelQueued_ = 0;
    padsQueued_ = {};
}

// --- keys ----------------------------------------------------------------------------------------

namespace {

// Indexed by the value of Key, so the order must match the enum. The assertion below catches a
// missing or extra name, but not two that are swapped.
constexpr const char* kKeyNames[] = {
    "None",    "A",        "B",     "C",      "D",      "E",         "F",          "G",        "H",
    "I",       "J",        "K",     "L",      "M",      "N",         "O",          "P",        "Q",
    "R",       "S",        "T",     "U",      "V",      "W",         "X",          "Y",        "Z",
    "0",       "1",        "2",     "3",      "4",      "5",         "6",          "7",        "8",
    "9",       "Up",       "Down",  "Left",   "Right",  "LeftShift", "RightShift", "LeftCtrl", "RightCtrl",
    "LeftAlt", "RightAlt", "Space", "Return", "Escape", "Tab",       "Backspace",
};
static_assert(std::size(kKeyNames) == static_cast<size_t>(Key::Count));

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

} // namespace

// The listener hears of the event at once, while GetKey and its relatives change only at the next
// BeginFrame. Repeated presses of a held key reach the listener too.
void Input::KeyEvent(Key key, bool down) {
    if (key == Key::None || key >= Key::Count) return;
    keyQueue_.push_back({key, down});
    if (listener_) listener_->OnKey(key, down);
}

Key Input::KeyFromName(std::string_view name) {
    for (size_t i = 1; i < std::size(kKeyNames); ++i)
        if (SameName(name, kKeyNames[i])) return static_cast<Key>(i);
    return Key::None;
}

// Index maps out-of-range values to 0, so Key::Count yields "None".
const char* Input::KeyName(Key key) { return kKeyNames[Index(key)]; }

void Input::ApplyKeys() {
    for (InputKeyState& k : keys_) k.down = k.up = false;
    std::vector<InputKeyEvent> later;
    // Each key changes at most once per frame. Down, up, down queued together for one key become a
    // press in this frame, a release in the next and a press in the third. Deferred events keep
    // their order, and other keys are not held back.
    for (const InputKeyEvent& e : keyQueue_) {
        InputKeyState& k = keys_[Index(e.key)];
        // Whatever follows a press or a release of this key in the same frame waits for the next one.
        bool busy = k.down || k.up || std::any_of(later.begin(), later.end(), [&](const InputKeyEvent& l) {
                        return l.key == e.key;
                    });
        if (busy) {
            later.push_back(e);
            continue;
        }
        // Only a real change of state sets the flags, so a repeated press of a held key does not
        // report a new one.
        if (e.down && !k.held) {
            k.held = k.down = true;
        } else if (!e.down && k.held) {
            k.held = false;
            k.up = true;
        }
    }
    keyQueue_.swap(later);
}

void Input::WheelEvent(float notches) {
    // A single NaN or infinity would spoil the whole queued sum.
    if (!std::isfinite(notches) || notches == 0) return;
    wheelQueued_ += notches;
    if (listener_) listener_->OnWheel(notches);
}

// --- game controllers ----------------------------------------------------------------------------

void Input::GamepadConnected(int slot, bool connected) {
    if (slot < 0 || slot >= kMaxGamepads) return;
    InputPad& p = padsQueued_[static_cast<size_t>(slot)];
    p.connected = connected;
    // A controller that comes or goes starts from rest, so a held trigger never outlives it.
    p.axes = {};
    if (listener_) listener_->OnGamepadConnected(slot, connected);
}

void Input::GamepadAxisEvent(int slot, GamepadAxis axis, float value) {
    if (slot < 0 || slot >= kMaxGamepads || axis >= GamepadAxis::Count || !std::isfinite(value)) return;
    // Relies on the triggers standing last in GamepadAxis: everything from LeftTrigger on is
    // limited to 0..1, the sticks before it to -1..1.
    float lo = axis >= GamepadAxis::LeftTrigger ? 0.0f : -1.0f;
    float v = std::clamp(value, lo, 1.0f);
    padsQueued_[static_cast<size_t>(slot)].axes[static_cast<size_t>(axis)] = v;
    if (listener_) listener_->OnGamepadAxis(slot, axis, v);
}

bool Input::IsGamepadConnected(int slot) {
    return slot >= 0 && slot < kMaxGamepads && pads_[static_cast<size_t>(slot)].connected;
}

float Input::GetGamepadAxis(int slot, GamepadAxis axis) {
    // An empty slot reads 0, even if axis events were queued for it.
    if (!IsGamepadConnected(slot) || axis >= GamepadAxis::Count) return 0;
    return pads_[static_cast<size_t>(slot)].axes[static_cast<size_t>(axis)];
}

const Touch* Input::FindTouch(int fingerId) {
    for (const Touch& t : touches_)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

void Input::BeginFrame() {
    ApplyKeys();
    // Axes are lasting states, so the queued copy is kept and a stick held still goes on reading
    // the same. The wheel is a sum of turns, so it restarts from zero.
    pads_ = padsQueued_;
    wheel_ = wheelQueued_;
    wheelQueued_ = 0;
    // Touches that ended last frame are gone; the rest settle to Stationary until they move again.
    touches_.erase(std::remove_if(touches_.begin(), touches_.end(),
                                  [](const Touch& t) {
                                      return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
                                  }),
                   touches_.end());
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    pointerDown_ = pointerUp_ = false;

    // A tap that begins and ends within one frame is still seen as Began this frame; its release,
    // and anything after it for that finger, is delivered on the next frame.
    std::vector<Event> later;
    // Once a finger's release is put off, its later events must wait as well, or they would
    // overtake it.
    std::vector<int> deferredIds;
    for (const Event& e : queue_) {
        if (std::find(deferredIds.begin(), deferredIds.end(), e.id) != deferredIds.end()) {
            later.push_back(e);
            continue;
        }
        auto it = std::find_if(touches_.begin(), touches_.end(),
                               [&](const Touch& t) { return t.fingerId == e.id; });
        switch (e.kind) {
        case Event::Down:
            if (it != touches_.end()) {
                // A press for a finger we think is still down: its release was lost; start afresh.
                it->phase = TouchPhase::Began;
                it->deltaPosition = {};
                it->position = e.pos;
            } else if (touches_.size() < static_cast<size_t>(kMaxTouches)) {
                touches_.push_back(Touch{e.id, TouchPhase::Began, e.pos, {}});
            }
            break;
        case Event::Move:
            if (it == touches_.end()) break;
            // Several moves in one frame add up: from x 10 to 14 and then to 20 gives a delta of
            // 10.
            it->deltaPosition += e.pos - it->position;
            it->position = e.pos;
            // A touch that moves in its first frame stays Began, so the press is not missed.
            if (it->phase != TouchPhase::Began) it->phase = TouchPhase::Moved;
            break;
        case Event::Up:
            if (it == touches_.end()) break;
            if (it->phase == TouchPhase::Began) {
                later.push_back(e);
                deferredIds.push_back(e.id);
                break;
            }
            it->deltaPosition += e.pos - it->position;
            it->position = e.pos;
            it->phase = TouchPhase::Ended;
            break;
        }
    }
    queue_.swap(later);

    // The pointer follows the first touch in the list that is still down. If that finger lifts
    // while another is held, the pointer jumps to the other without reporting a release or a new
    // press.
    bool wasHeld = pointerHeld_;
    pointerHeld_ = false;
    for (const Touch& t : touches_) {
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
            // Keeps the place where the finger lifted, so mousePosition is right in the frame that
            // reports the release.
            if (wasHeld) pointer_ = t.position;
            continue;
        }
        pointer_ = t.position;
        pointerHeld_ = true;
        break;
    }
    pointerDown_ = !wasHeld && pointerHeld_;
    pointerUp_ = wasHeld && !pointerHeld_;
}

} // namespace engine
