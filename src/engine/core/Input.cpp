#include "engine/core/Input.h"

#include <algorithm>

namespace engine {

void Input::PressDown(int id, Vec2 screen) { queue_.push_back({Event::Down, id, screen}); }
void Input::MoveTo(int id, Vec2 screen) { queue_.push_back({Event::Move, id, screen}); }
void Input::Release(int id, Vec2 screen) { queue_.push_back({Event::Up, id, screen}); }

void Input::CancelAll() {
    queue_.clear();
    for (Touch& t : touches_) t.phase = TouchPhase::Canceled;
}

void Input::Reset() {
    queue_.clear();
    touches_.clear();
    pointerHeld_ = pointerDown_ = pointerUp_ = false;
}

const Touch* Input::FindTouch(int fingerId) {
    for (const Touch& t : touches_)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

void Input::BeginFrame() {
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
            } else {
                touches_.push_back(Touch{e.id, TouchPhase::Began, e.pos, {}});
            }
            break;
        case Event::Move:
            if (it == touches_.end()) break;
            it->deltaPosition += e.pos - it->position;
            it->position = e.pos;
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

    bool wasHeld = pointerHeld_;
    pointerHeld_ = false;
    for (const Touch& t : touches_) {
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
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
