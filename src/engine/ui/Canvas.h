#pragma once
// engine/ui: the interface widgets. Canvas and RectTransform layout, images, texts, buttons,
// scroll views, canvas groups, and the event system that turns touches into presses. Uses core/,
// draw/ and motion/ (anchored-position tweens).
//
// The interface layer's root and its drawable elements.
//
// A Canvas draws the tree of elements under its GameObject in hierarchy order (a parent before its
// children, siblings in order, so SetAsLastSibling brings an element to the front), on the sorting
// layer "UI" above the stage; sortingOrder orders canvases among themselves. A canvas under another
// canvas draws its own subtree separately at its own sortingOrder (a pop-up that must sit above a
// later canvas).
//
// Two kinds:
// - Screen-space overlay (the menus): covers the render resolution; canvas units are scaled from a
//   reference resolution (1280x720) by matching the width, the height or a blend of both.
// - World space: the canvas's Transform is an ordinary object of the stage, so its elements live in
//   world units (scaled by the canvas object's scale) and are drawn through the main camera: damage
//   numbers and health bars placed at fighters' positions, moved by tweens or physics like any
//   object.
//
// Widgets are components on objects that carry a RectTransform; the interface classes are named
// UIImage and UIText (the pixel image of Image.h keeps the name Image), the rest plainly: Canvas,
// RectTransform, Button, ScrollRect, CanvasGroup, RectMask, EventSystem.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Component.h"
#include "engine/draw/Renderer.h"
#include "engine/motion/Tween.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Canvas;
class CanvasGroup;
class RectMask;

// Base of the interface components the canvas looks for while it walks its tree.
class UIBehaviour : public Component {
  public:
    enum Kind : uint8_t { kOther = 0, kGraphic = 1, kGroup = 2, kMask = 3 };
    Kind uiKind() const { return kind_; }
    // The element's rect; null only if its object has none.
    RectTransform* rectTransform() const;

  protected:
    // The interface stays usable while the world is paused.
    explicit UIBehaviour(Kind kind = kOther) : kind_(kind) { ticksWhilePaused = true; }

  private:
    Kind kind_;
    mutable Ref<RectTransform> rt_;
};

// What a graphic draws with: the renderer in screen space, the element's local -> screen matrix
// and the opacity of the canvas groups above it.
struct UiDrawContext {
    Renderer& renderer;
    Affine toScreen;
    float alpha = 1;
};

// Something the canvas draws inside an element's rect, and that touches can hit.
class Graphic : public UIBehaviour, public AlphaTarget {
  public:
    Color color{1, 1, 1, 1};
    // Whether touches stop here (and so count as "over the interface").
    bool raycastTarget = true;

    float alpha() const override { return color.a; }
    void SetAlpha(float a) override { color.a = a; }
    // A second colour multiplied in when drawing; buttons use it for their pressed and disabled
    // looks so that the graphic's own colour stays the game's.
    Color tint() const { return tint_; }
    void SetTint(Color c) { tint_ = c; }

    virtual void Draw(UiDrawContext& ctx) = 0;
    // The hit test in the element's local space; by default its rect.
    virtual bool Hit(Vec2 local) const;

  protected:
    Graphic() : UIBehaviour(kGraphic) {}
    Color DrawColor(const UiDrawContext& ctx) const {
        return {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a * ctx.alpha};
    }

  private:
    Color tint_{1, 1, 1, 1};
};

enum class RenderMode : uint8_t { ScreenSpaceOverlay, WorldSpace };

class Canvas : public Renderable {
  public:
    Canvas();
    ~Canvas() override;

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    // Overlay scaling: canvas units are pixels of this resolution ...
    Vec2 referenceResolution{1280, 720};
    // ... with the scale taken from the width (0), the height (1) or a blend (geometric).
    float matchWidthOrHeight = 0;
    // Whether touches test this canvas's elements. World-space canvases made by CreateWorldSpace
    // start with it off: numbers floating over the stage must not swallow the player's drags.
    bool acceptsTouches = true;

    // An overlay canvas as a new root object (with its RectTransform).
    static Canvas* Create(World& world, std::string name, int sortingOrder = 0);
    // A world-space canvas: `size` in canvas units, `unitScale` world units per canvas unit.
    static Canvas* CreateWorldSpace(World& world, std::string name, Vec2 size, float unitScale = 1,
                                    int sortingOrder = 0);

    // Render pixels per canvas unit (overlay); 1 for world space.
    float scaleFactor() const;
    // The canvas's own rect size in canvas units.
    Vec2 size() const;
    // Canvas world space (the Transforms' world) -> screen pixels at the render resolution.
    Affine CanvasToScreen() const;
    bool isRootCanvas() const;

    // Drives the overlay canvas's Transform and size from the render resolution, then lays out
    // every element below it. Cheap when nothing changed; the canvas does it itself when drawing
    // and the event system before testing touches.
    void Refresh();
    void Layout();

    // A canvas added to a plain object gets the rect it lays its elements out in.
    void Awake() override;
    DrawSpace drawSpace() const override { return DrawSpace::Screen; }
    void Render(Renderer& r) override;
    void OnDisable() override;
    void OnDestroy() override;

  protected:
    void OnRenderableEnable() override;

  private:
    friend class EventSystem;
    friend class RectTransform;
    struct WalkState {
        Affine canvasToScreen;
        float alpha = 1;
        bool interactable = true;
        bool blocksRaycasts = true;
        bool clipped = false;
        Rect clip;       // screen pixels
        Rect parentRect; // the parent element's rect (zero when the parent is not an element)
    };
    struct HitCandidate {
        Graphic* graphic;
        Affine toScreen;
        WalkState state;
    };
    // Lays an element out in its parent's rect (found by itself at the top of a walk) and gives
    // its own rect, which its children are laid out in; no element, a zero rect.
    static Rect SyncElement(RectTransform* rt, const Rect& parentRect, bool isRoot);
    void DrawTree(Transform* t, Renderer& r, WalkState state, bool isRoot);
    void CollectHits(Transform* t, WalkState state, bool isRoot, std::vector<HitCandidate>& out) const;
    void LayoutTree(Transform* t);
    Affine CanvasToScreenFor(float outW, float outH, const CameraView* view) const;
    void Unregister();

    int lastScreenW_ = -1, lastScreenH_ = -1;
    float lastMatch_ = -1;
    Vec2 lastReference_{};
    bool registered_ = false;
};

// The state of every named element under the canvases of `world`, for the automation dump:
// {"<path>": {"shown": bool, "text": "...", "fill": 0.5, "interactable": bool}, ...}. Elements
// below a hidden one are left out (the hidden one itself is listed).
nlohmann::json UiSnapshot(World& world);

} // namespace engine
