#pragma once
// Touches to interface elements. Once per frame, at the start of the world's Simulate (before any
// component's FixedUpdate or Update), the event system reads engine::Input's touches and, for each, finds the
// topmost element that takes touches under it: canvases from the top down, elements in reverse drawing order,
// skipping hidden objects, graphics with raycastTarget off, branches of a CanvasGroup that does not
// block raycasts and whatever a RectMask (a scroll view's viewport) clips away.
//
// From the element hit, events go to the first object up the hierarchy that handles them:
// - press: OnPointerDown on the first object with a down handler; that object (or, when nobody
//   handles down, the first one with a click handler) holds the press;
// - release: OnPointerUp to the object holding the press, wherever the touch is now; OnClick too
//   when the touch is released over that same object and no drag started;
// - drag: once a touch has moved pixelDragThreshold pixels from its press, the first drag handler
//   above the pressed element gets OnBeginDrag, OnDrag per movement and OnEndDrag at release. If the
//   press was held by someone else (a button inside a scroll view) it gets its OnPointerUp then and
//   never a click.
// Handlers are components implementing the interfaces below; only active, enabled ones are called.
//
// Game code that must ignore touches on buttons asks EventSystem::IsPointerOverGameObject(): a touch
// belongs to the interface while it is over an element, and from a press on an element until it
// lifts, wherever it has moved (a press on a button is never also a draw on the stage).
//
// Keys, right after the touches, go to the topmost panel:
// - the topmost canvas is the first, in the order touches test canvases (sorting layer, then
//   sortingOrder, then the one drawn last), that is shown, takes touches and holds a shown button;
// - its panel roots are the canvas's own children and every element stretched over the whole of its
//   parent (a pop-up's full-screen layer); a button belongs to the nearest panel root above it, and
//   branches hidden or under a CanvasGroup that blocks no raycasts hold none;
// - the topmost panel is the panel root, among those holding a shown button, that is drawn last, so a
//   panel inside another is above it.
// Escape presses the topmost panel's shown cancel button (Button::MarkCancel); when it has none,
// escapeNotTaken runs (the game pauses a match there). Return presses the focused button, else the
// default one (Button::MarkDefault); with Alt held it is the window's full-screen key and does
// nothing here, nor does Alt+Tab. Space presses the focused button. Tab moves the focus to the panel's next
// interactable button in reading order (rows from the top, each from the left), Shift+Tab to the
// one before; the focused button wears a ring, a child element "focusRing" drawn over it. A new
// touch drops the focus, and so does the button leaving the topmost panel or becoming unusable.
#include <functional>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"

namespace engine {

class Button;

struct PointerEventData {
    int pointerId = 0;              // the touch's finger id (0 for the mouse)
    Vec2 position;                  // screen pixels now
    Vec2 delta;                     // since the pointer's last event
    Vec2 pressPosition;             // where it went down
    GameObject* hit = nullptr;      // topmost element under the pointer now (null over the stage)
    GameObject* pressHit = nullptr; // topmost element under it when it went down
    bool dragging = false;
};

class IPointerDownHandler {
  public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& e) = 0;
};
class IPointerUpHandler {
  public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& e) = 0;
};
class IPointerClickHandler {
  public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& e) = 0;
};
class IBeginDragHandler {
  public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& e) = 0;
};
class IDragHandler {
  public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& e) = 0;
};
class IEndDragHandler {
  public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(const PointerEventData& e) = 0;
};

// A list of callbacks. Listeners may add or remove listeners while it is being invoked.
template <class... Args>
class UiEvent {
  public:
    void AddListener(std::function<void(Args...)> fn) {
        if (fn) listeners_.push_back(std::move(fn));
    }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }
    void Invoke(Args... args) const {
        for (size_t i = 0; i < listeners_.size(); ++i) {
            auto fn = listeners_[i]; // a copy: the listener may clear the list while it runs
            fn(args...);
        }
    }

  private:
    std::vector<std::function<void(Args...)>> listeners_;
};

// Pointer callbacks on any element (press looks, taps on plain images).
class PointerEvents : public Component,
                      public IPointerDownHandler,
                      public IPointerUpHandler,
                      public IPointerClickHandler {
  public:
    UiEvent<const PointerEventData&> onPointerDown;
    UiEvent<const PointerEventData&> onPointerUp;
    UiEvent<const PointerEventData&> onClick;

    void OnPointerDown(const PointerEventData& e) override { onPointerDown.Invoke(e); }
    void OnPointerUp(const PointerEventData& e) override { onPointerUp.Invoke(e); }
    void OnPointerClick(const PointerEventData& e) override { onClick.Invoke(e); }
};

class EventSystem final : public WorldService {
  public:
    explicit EventSystem(World& world);
    ~EventSystem() override;

    // The current world's event system, null when it has no canvas yet.
    static EventSystem* current();
    // Whether the primary pointer (the first touch held, else the one lifting) is the interface's:
    // over an element that takes touches now, or pressed on one; false with no touches at all.
    static bool IsPointerOverGameObject();
    // The same for one touch by its finger id (the mouse is 0); false when it is not listed.
    static bool IsPointerOverGameObject(int pointerId);

    float pixelDragThreshold = 10;

    // The topmost element that takes touches at a screen point, null over the stage.
    GameObject* Raycast(Vec2 screen);
    // Every element that takes touches at the point, topmost first.
    void RaycastAll(Vec2 screen, std::vector<GameObject*>& out);
    // The object that would take a press of the element `hit` (its first down or click handler).
    static GameObject* PressTargetFor(GameObject* hit);

    // Delivers this frame's touches; runs once per frame (the EarlyUpdate hook calls it).
    void Process();
    void EarlyUpdate(float dt) override;

    int canvasCount() const { return static_cast<int>(canvases_.size()); }

    // --- keys -------------------------------------------------------------------------------------
    struct KeyPanel {
        Canvas* canvas = nullptr;
        GameObject* root = nullptr;
        std::vector<Button*> buttons; // shown ones (usable or not), in reading order
    };
    // The topmost panel as the keys see it now; false (and `out` empty) when no canvas holds a
    // shown button.
    bool TopmostPanel(KeyPanel& out);
    Button* focused() const;
    // Puts the focus ring on `b` (null: nowhere), whichever panel it is in.
    void SetFocus(Button* b);
    // Reads this frame's keys; Process calls it after the touches.
    void ProcessKeys();
    // What Escape does when the topmost panel has no shown cancel button (or there is no panel).
    std::function<void()> escapeNotTaken;
    // How far the focus ring stands out around its button, in canvas units.
    float focusRingMargin = 7;

  private:
    friend class Canvas;
    struct PointerState {
        int id = 0;
        bool seen = false;
        bool dragging = false;
        bool eligibleForClick = false;
        bool pressedOnElement = false; // the press landed on an element that takes touches
        PointerEventData data;
        Ref<GameObject> pressObject, dragObject, pressHit;
    };
    void AddCanvas(Canvas* c);
    void RemoveCanvas(Canvas* c);
    void SortCanvases();
    bool RaycastInto(Vec2 screen, std::vector<GameObject*>* all, GameObject** top);
    void Press(PointerState& s, const Touch& t);
    void Move(PointerState& s, Vec2 position);
    void Release(PointerState& s, Vec2 position, bool canceled);
    PointerState* Find(int id);

    World& world_;
    std::vector<Canvas*> canvases_;
    std::vector<Canvas*> ordered_; // topmost first, rebuilt per raycast
    std::vector<Canvas::HitCandidate> candidates_;
    std::vector<PointerState> pointers_;
    struct Released {
        int id;
        bool pressedOnElement;
    };
    std::vector<Released> released_; // touches that lifted in the frame last processed
    int64_t releasedFrame_ = -1;
    int64_t processedFrame_ = -1;
    int64_t overFrame_ = -1;
    struct OverEntry {
        int key; // finger id, -1 for the primary pointer
        Vec2 position;
        bool over;
    };
    struct FoundButton {
        Button* button;
        int panel; // index in panelRoots_
    };
    void CollectPanel(Transform* t, const Transform* canvasRoot, int panel, bool blocks);
    bool FocusStillFits();
    Ref<Button> focused_;
    Ref<GameObject> ring_;
    std::vector<GameObject*> panelRoots_; // scratch for CollectPanel, in drawing order
    std::vector<FoundButton> found_;
    void RememberOver(int key, Vec2 position, bool over);
    bool OverAt(int key, Vec2 position);
    bool PressedOnElement(int pointerId) const;
    std::vector<OverEntry> over_; // answers given this frame
};

} // namespace engine
