/*
 * Turns the frame's touches into down, up, click and drag calls on components, and answers which
 * element lies under a screen point. Process runs once per frame number: it matches each touch to
 * a PointerState by finger id, sends it through Press, Move or Release, drops the lifted pointers
 * and then calls ProcessKeys. Hit tests go through RaycastInto, and FindHandler climbs from the
 * element hit to the object that takes the event. released_ and over_ hold answers for a single
 * frame, which the static IsPointerOverGameObject queries read after delivery.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/ui/Button.h"

namespace engine {

namespace {

bool Handles(const Component* c) { return c->isActiveAndEnabled(); }

// The first object from `go` up that has an active, enabled handler of kind I.
template <class I>
GameObject* FindHandler(GameObject* go) {
    // The climb starts at `go` itself. A null `go`, as from a press over the stage, skips the loop
    // and gives null.
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
        GameObject* o = t->gameObject();
        for (const auto& c : o->components())
            if (dynamic_cast<I*>(c.get()) && Handles(c.get())) return o;
    }
    return nullptr;
}

// Calls every handler of kind I on `go`. By index: a handler may add components.
template <class I, class F>
void Execute(GameObject* go, F&& call) {
    // An earlier event may have destroyed the object: in Release, OnPointerUp runs just before
    // OnPointerClick on the same one.
    if (!go || go->isDestroyed()) return;
    for (size_t i = 0; i < go->components().size(); ++i) {
        Component* c = go->components()[i].get();
        if (auto* h = dynamic_cast<I*>(c); h && Handles(c)) call(*h);
    }
}

} // namespace

EventSystem::EventSystem(World& world) : world_(world) {}

EventSystem::~EventSystem() = default;

EventSystem* EventSystem::current() {
    World* w = World::current();
    return w ? w->FindService<EventSystem>() : nullptr;
}

void EventSystem::AddCanvas(Canvas* c) {
    // A canvas added twice keeps one entry, so a raycast tests it once.
    if (std::find(canvases_.begin(), canvases_.end(), c) == canvases_.end()) canvases_.push_back(c);
}

void EventSystem::RemoveCanvas(Canvas* c) {
    canvases_.erase(std::remove(canvases_.begin(), canvases_.end(), c), canvases_.end());
    // ordered_ holds raw pointers too, so it must not keep the removed canvas; the next
    // SortCanvases fills it again.
    ordered_.clear();
}

void EventSystem::SortCanvases() {
    ordered_.assign(canvases_.begin(), canvases_.end());
    // Each key sorts downwards, so the topmost comes first: layer 1 with order 0 goes before layer
    // 0 with order 50, and drawSequence decides only when both are equal.
    std::sort(ordered_.begin(), ordered_.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingLayerID() != b->sortingLayerID()) return a->sortingLayerID() > b->sortingLayerID();
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder > b->sortingOrder;
        return a->drawSequence() > b->drawSequence();
    });
}

// Works in two modes. With `top` it stops at the first hit and returns true; with `all` it goes
// through the remaining canvases as well and returns false, so RaycastAll reads the list and not
// the result.
bool EventSystem::RaycastInto(Vec2 screen, std::vector<GameObject*>* all, GameObject** top) {
    SortCanvases();
    for (Canvas* c : ordered_) {
        if (!c->isActiveAndEnabled() || !c->acceptsTouches) continue;
        candidates_.clear();
        Canvas::WalkState st;
        st.canvasToScreen = c->CanvasToScreen();
        const_cast<Canvas*>(c)->Refresh();
        c->CollectHits(c->transform(), st, true, candidates_);
        // Candidates lie in drawing order, so walking back from the end meets the last drawn,
        // topmost one first.
        for (size_t i = candidates_.size(); i-- > 0;) {
            const Canvas::HitCandidate& h = candidates_[i];
            // The clip is tested in screen pixels, while Hit needs the point in the graphic's own
            // space, hence the inverse matrix.
            if (h.state.clipped && !h.state.clip.Contains(screen)) continue;
            if (!h.graphic->Hit(h.toScreen.Inverse().Apply(screen))) continue;
            GameObject* go = h.graphic->gameObject();
            if (top) {
                *top = go;
                return true;
            }
            // An object whose several graphics are hit is listed once, at the place of its topmost
            // one.
            if (all && std::find(all->begin(), all->end(), go) == all->end()) all->push_back(go);
        }
    }
    if (top) *top = nullptr;
    return false;
}

GameObject* EventSystem::Raycast(Vec2 screen) {
    GameObject* top = nullptr;
    RaycastInto(screen, nullptr, &top);
    return top;
}

void EventSystem::RaycastAll(Vec2 screen, std::vector<GameObject*>& out) {
    out.clear();
    RaycastInto(screen, &out, nullptr);
}

GameObject* EventSystem::PressTargetFor(GameObject* hit) {
    // The same choice as in Press: the whole chain is searched for a down handler before a click
    // handler is considered.
    GameObject* down = FindHandler<IPointerDownHandler>(hit);
    return down ? down : FindHandler<IPointerClickHandler>(hit);
}

bool EventSystem::IsPointerOverGameObject() {
    // The primary pointer: the first touch held, or (none held) the last one lifted this frame, as
    // Input picks it.
    const std::vector<Touch>& touches = Input::touches();
    if (touches.empty()) return false;
    EventSystem* es = current();
    if (!es) return false;
    const Touch* primary = nullptr;
    // The first touch still held ends the search. With finger 3 Ended and finger 5 Moved the
    // result is 5; with 3 and 4 both Ended it is 4, the last one written.
    for (const Touch& t : touches) {
        bool lifting = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        if (!lifting) {
            primary = &t;
            break;
        }
        primary = &t;
    }
    if (primary && es->PressedOnElement(primary->fingerId)) return true;
    // Key -1 keeps the primary pointer's answer apart from those stored under finger ids.
    return es->OverAt(-1, Input::mousePosition());
}

bool EventSystem::IsPointerOverGameObject(int pointerId) {
    EventSystem* es = current();
    const Touch* t = Input::FindTouch(pointerId);
    if (!es || !t) return false;
    return es->PressedOnElement(pointerId) || es->OverAt(pointerId, t->position);
}

bool EventSystem::PressedOnElement(int pointerId) const {
    // Kept from the press to the frame of the lift (the release is delivered before game code runs).
    for (const PointerState& s : pointers_)
        if (s.id == pointerId) return s.pressedOnElement;
    // By now Process has erased the lifted pointer, so released_ answers for it, but only during
    // the frame that filled it.
    if (releasedFrame_ == Time::frameCount)
        for (const Released& r : released_)
            if (r.id == pointerId) return r.pressedOnElement;
    return false;
}

bool EventSystem::OverAt(int key, Vec2 position) {
    // Asked by several fighters every frame: one raycast per pointer and place each frame.
    if (overFrame_ != Time::frameCount) {
        overFrame_ = Time::frameCount;
        over_.clear();
    }
    for (const OverEntry& e : over_)
        if (e.key == key && e.position == position) return e.over;
    bool over = Raycast(position) != nullptr;
    over_.push_back({key, position, over});
    return over;
}

// Replaces an answer already given this frame for the same key and place, because Move has just
// made a newer raycast.
void EventSystem::RememberOver(int key, Vec2 position, bool over) {
    if (overFrame_ != Time::frameCount) {
        overFrame_ = Time::frameCount;
        over_.clear();
    }
    for (OverEntry& e : over_)
        if (e.key == key && e.position == position) {
            e.over = over;
            return;
        }
    over_.push_back({key, position, over});
}

// The pointer returned holds only until pointers_ grows or is erased from, so Process looks it up
// anew for each touch.
EventSystem::PointerState* EventSystem::Find(int id) {
    for (PointerState& s : pointers_)
        if (s.id == id) return &s;
    return nullptr;
}

void EventSystem::EarlyUpdate(float) { Process(); }

void EventSystem::Process() {
    // A second call in the same frame does nothing; otherwise events would be sent twice and
    // released_ would be emptied before game code could ask.
    if (processedFrame_ == Time::frameCount) return;
    processedFrame_ = releasedFrame_ = Time::frameCount;
    released_.clear();
    for (PointerState& s : pointers_) s.seen = false;
    // A copy of the few touches: handlers may feed Input (the automation script does).
    const std::vector<Touch>& touches = Input::touches();
    for (size_t i = 0; i < touches.size(); ++i) {
        Touch t = touches[i];
        PointerState* s = Find(t.fingerId);
        switch (t.phase) {
        case TouchPhase::Began:
            // Pointing again puts the keyboard's focus away.
            if (focused_.get()) SetFocus(nullptr);
            // The finger id is still tracked, so its old press is closed as cancelled (an up and
            // an end of drag, no click) before the slot is used again.
            if (s) Release(*s, t.position, true);
            if (!s) {
                pointers_.push_back({});
                s = &pointers_.back();
            }
            *s = PointerState{};
            s->id = t.fingerId;
            s->seen = true;
            Press(*s, t);
            break;
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
            // A touch that began before the event system existed is not ours to follow.
            if (!s) break;
            s->seen = true;
            Move(*s, t.position);
            break;
        case TouchPhase::Ended:
        case TouchPhase::Canceled:
            if (!s) break;
            s->seen = true;
            Release(*s, t.position, t.phase == TouchPhase::Canceled);
            // Recorded before the id is wiped. The -1 only marks the slot, and the erase waits
            // until the touches are done.
            released_.push_back({s->id, s->pressedOnElement});
            s->id = -1;
            break;
        }
    }
    // Touches that vanished without an end (input reset) are cancelled.
    for (PointerState& s : pointers_)
        if (!s.seen && s.id >= 0) {
            // The last known position is passed, so the delta is zero and no OnDrag is sent.
            Release(s, s.data.position, true);
            released_.push_back({s.id, s.pressedOnElement});
            s.id = -1;
        }
    pointers_.erase(
        std::remove_if(pointers_.begin(), pointers_.end(), [](const PointerState& s) { return s.id < 0; }),
        pointers_.end());
    // Keys come last, so Return or Space sees the focus as this frame's touches left it.
    ProcessKeys();
}

void EventSystem::Press(PointerState& s, const Touch& t) {
    s.data = PointerEventData{};
    s.data.pointerId = t.fingerId;
    s.data.position = s.data.pressPosition = t.position;
    GameObject* hit = Raycast(t.position);
    s.data.hit = s.data.pressHit = hit;
    s.pressHit = hit;
    s.pressedOnElement = hit != nullptr;
    s.eligibleForClick = true;
    GameObject* down = FindHandler<IPointerDownHandler>(hit);
    // A down handler anywhere above wins over a nearer click handler: for a click-only button
    // inside a panel that handles down, the panel holds the press.
    s.pressObject = down ? down : FindHandler<IPointerClickHandler>(hit);
    s.dragObject = FindHandler<IDragHandler>(hit);
    if (down) Execute<IPointerDownHandler>(down, [&](IPointerDownHandler& h) { h.OnPointerDown(s.data); });
}

// Release runs this as well, so the final position goes through the same drag test as any
// movement.
void EventSystem::Move(PointerState& s, Vec2 position) {
    // A press whose object was hidden meanwhile is over: no release event, no click.
    if (GameObject* press = s.pressObject.get(); press && !press->activeInHierarchy()) {
        s.pressObject.reset();
        s.eligibleForClick = false;
    }
    // Must come before the position is overwritten, as the delta is measured from the previous
    // one.
    s.data.delta = position - s.data.position;
    s.data.position = position;
    s.data.hit = Raycast(position);
    RememberOver(s.id, position, s.data.hit != nullptr); // game code asks the same this frame
    s.data.pressHit = s.pressHit.get();
    GameObject* drag = s.dragObject.get();
    // Measured from the press, not from the last event. With a threshold of 10, moving to 6 and
    // then 12 pixels from the press starts the drag at the second step, and OnDrag follows in the
    // same call with a delta of 6.
    if (!s.dragging && drag && Distance(position, s.data.pressPosition) >= pixelDragThreshold) {
        s.dragging = s.data.dragging = true;
        Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(s.data); });
        // The drag takes the touch: whoever held the press lets go and gets no click.
        if (GameObject* press = s.pressObject.get(); press && press != drag) {
            Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(s.data); });
            s.pressObject.reset();
        }
        // Cleared even when the drag object holds the press itself: it keeps the press until
        // release, but gets no click.
        s.eligibleForClick = false;
    }
    if (s.dragging && drag && s.data.delta != Vec2{})
        Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(s.data); });
}

void EventSystem::Release(PointerState& s, Vec2 position, bool canceled) {
    // Comes first so that data.hit is current for the click test. A touch that lifts beyond the
    // threshold begins its drag here and so loses its click.
    Move(s, position);
    GameObject* press = s.pressObject.get();
    if (press) Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(s.data); });
    // The nearest click handler under the lift must be the very object that holds the press;
    // sliding from one button to another clicks neither.
    if (press && !canceled && s.eligibleForClick && FindHandler<IPointerClickHandler>(s.data.hit) == press)
        Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(s.data); });
    if (s.dragging)
        if (GameObject* drag = s.dragObject.get())
            Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(s.data); });
    // The drag and press are wiped, but pressedOnElement stays, because Process copies it into
    // released_ after this returns.
    s.dragging = s.data.dragging = false;
    s.pressObject.reset();
    s.dragObject.reset();
}

} // namespace engine
