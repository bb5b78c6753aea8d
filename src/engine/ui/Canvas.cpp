/*
 * Fits a screen-space canvas to the window, then walks its object tree once to draw and once to
 * gather touch targets. Both walks go parent first, bring each rect up to date on the way, and
 * pass their state by value, so a group's alpha or a mask's clip reaches the objects below it but
 * not its siblings. A nested canvas is left out of its parent's walk; Render starts at it
 * separately, after rebuilding the state from the objects above. The event system holds a canvas
 * while it is enabled. The last part writes the tree as JSON for automation.
 */
#include "engine/ui/Canvas.h"

#include <cmath>
#include <cstdint>
#include <typeinfo>

#include <nlohmann/json.hpp>

#include "engine/core/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"

namespace engine {

// The lookup is kept after the first success. An object without a RectTransform yields null and is
// searched again on each call.
RectTransform* UIBehaviour::rectTransform() const {
    if (!rt_) rt_ = gameObject()->GetComponent<RectTransform>();
    return rt_.get();
}

// `local` is in the element's own space, before its scale and rotation. Without a RectTransform
// there is no area to hit.
bool Graphic::Hit(Vec2 local) const {
    RectTransform* rt = rectTransform();
    return rt && rt->rect().Contains(local);
}

namespace {

// The interface parts of one object, sorted out in one pass over its components.
struct Parts {
    // Enabled graphics past the eighth on one object are dropped by Classify, so they are neither
    // drawn nor hit.
    static constexpr int kMaxGraphics = 8;
    RectTransform* rt = nullptr;
    Graphic* graphics[kMaxGraphics] = {};
    int graphicCount = 0;
    CanvasGroup* group = nullptr;
    RectMask* mask = nullptr;
    bool canvas = false;
};

// kOther is remembered like the rest, so a class with no part in the interface is also cast just
// once per thread. kNone only fills empty slots.
enum class Role : uint8_t { kNone, kOther, kBehaviour, kRect, kCanvas };

// What a component is to the interface, learnt once per class: the hit test walks the whole
// interface every frame, and casting every component there searched its class tree each time.
Role RoleOf(Component* comp) {
    struct Slot {
        const std::type_info* type = nullptr;
        Role role = Role::kNone;
    };
    static constexpr size_t kSlots = 256; // far more than there are component classes
    // One table per thread, so lookups need no lock.
    thread_local Slot slots[kSlots];
    const std::type_info* type = &typeid(*comp);
    // The low address bits say little because of alignment, so they are shifted out. Collisions
    // move on to the next slot, wrapping from 255 to 0.
    size_t i = (reinterpret_cast<uintptr_t>(type) >> 4) % kSlots;
    for (size_t probe = 0; probe < kSlots; ++probe, i = (i + 1) % kSlots) {
        if (slots[i].type == type) return slots[i].role;
        if (slots[i].type) continue;
        Role r = dynamic_cast<UIBehaviour*>(comp)     ? Role::kBehaviour
                 : dynamic_cast<RectTransform*>(comp) ? Role::kRect
                 : dynamic_cast<Canvas*>(comp)        ? Role::kCanvas
                                                      : Role::kOther;
        slots[i] = {type, r};
        return r;
    }
    return Role::kOther; // unreachable: the table never fills
}

// Disabled behaviours are skipped, so a disabled group or mask has no effect. If an object has two
// enabled groups or masks, the later component wins.
Parts Classify(const GameObject* go) {
    Parts p;
    for (const auto& c : go->components()) {
        Component* comp = c.get();
        Role role = RoleOf(comp);
        if (role == Role::kBehaviour) {
            auto* ui = static_cast<UIBehaviour*>(comp);
            if (!ui->enabled()) continue;
            // The casts below are unchecked: a class must return the uiKind() that matches its
            // real base.
            switch (ui->uiKind()) {
            case UIBehaviour::kGraphic:
                if (p.graphicCount < Parts::kMaxGraphics)
                    p.graphics[p.graphicCount++] = static_cast<Graphic*>(ui);
                break;
            case UIBehaviour::kGroup:
                p.group = static_cast<CanvasGroup*>(ui);
                break;
            case UIBehaviour::kMask:
                p.mask = static_cast<RectMask*>(ui);
                break;
            default:
                break;
            }
        } else if (role == Role::kRect) {
            p.rt = static_cast<RectTransform*>(comp);
        } else if (role == Role::kCanvas) {
            // Set whether or not the canvas is enabled, so a disabled nested canvas still keeps
            // its subtree out of the parent's walk.
            p.canvas = true;
        }
    }
    return p;
}

// Rects that do not meet give a zero width or height, never a negative one; the walks test for
// that to skip a subtree. {0,0,100,50} with {80,20,100,100} gives {80,20,20,30}.
Rect Intersect(Rect a, Rect b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Alphas multiply downwards: 0.5 inside 0.5 shows at 0.25. Once a group stops blocking raycasts,
// only a group below it with ignoreParentGroups can turn that on again. Such a group starts afresh
// from its own values but stays inside the clip of the masks above.
template <class State>
void ApplyGroup(State& st, const CanvasGroup* g) {
    if (!g) return;
    if (g->ignoreParentGroups) {
        st.alpha = g->alpha();
        st.blocksRaycasts = g->blocksRaycasts;
    } else {
        st.alpha *= g->alpha();
        st.blocksRaycasts = st.blocksRaycasts && g->blocksRaycasts;
    }
}

template <class State>
void ApplyMaskRect(State& st, const Rect& rect, const Affine& toScreen) {
    // The clip is an upright box on the screen, so a rotated mask clips to its bounding box, not
    // to its true outline.
    Rect r = TransformedBounds(toScreen, rect);
    // st.clip means nothing until `clipped` is set, so the first mask replaces it and later ones
    // can only shrink it.
    st.clip = st.clipped ? Intersect(st.clip, r) : r;
    st.clipped = true;
}

template <class State>
void ApplyMask(State& st, const RectMask* mask, RectTransform* rt, const Affine& toScreen) {
    if (!mask || !rt) return;
    ApplyMaskRect(st, rt->rect(), toScreen);
}

} // namespace

// --- canvas ---------------------------------------------------------------------------------------

Canvas::Canvas() { SetSortingLayer("UI"); }

Canvas::~Canvas() = default;

void Canvas::Awake() {
    if (!GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
}

Canvas* Canvas::Create(World& world, std::string name, int order) {
    GameObject* go = world.CreateObject(std::move(name));
    go->AddComponent<RectTransform>();
    auto* c = go->AddComponent<Canvas>();
    c->sortingOrder = order;
    // Fitted at once, so code that builds children right after this already sees the real size.
    c->Refresh();
    return c;
}

// `sz` is in canvas units and unitScale turns them into world units: 200 x 100 at 0.01 covers 2 x
// 1. Touches are off until the caller sets acceptsTouches.
Canvas* Canvas::CreateWorldSpace(World& world, std::string name, Vec2 sz, float unitScale, int order) {
    GameObject* go = world.CreateObject(std::move(name));
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetSizeDelta(sz);
    go->transform()->SetLocalScale({unitScale, unitScale, 1});
    auto* c = go->AddComponent<Canvas>();
    c->renderMode = RenderMode::WorldSpace;
    c->acceptsTouches = false;
    c->sortingOrder = order;
    return c;
}

bool Canvas::isRootCanvas() const {
    for (const Transform* t = transform()->parent(); t; t = t->parent())
        if (t->gameObject()->GetComponent<Canvas>()) return false;
    return true;
}

namespace {
// Keeps climbing past the first canvas found, so the outermost one wins; a canvas with none above
// is its own root.
const Canvas* RootOf(const Canvas* c) {
    const Canvas* root = c;
    for (const Transform* t = c->transform()->parent(); t; t = t->parent())
        if (auto* up = t->gameObject()->GetComponent<Canvas>()) root = up;
    return root;
}
} // namespace

// Canvas units to pixels. The root's settings decide, so nested canvases share its factor; a
// world-space root or an unusable reference resolution gives 1.
float Canvas::scaleFactor() const {
    const Canvas* root = RootOf(this);
    if (root->renderMode != RenderMode::ScreenSpaceOverlay) return 1;
    float w = static_cast<float>(std::max(1, Screen::width)),
          h = static_cast<float>(std::max(1, Screen::height));
    Vec2 ref = root->referenceResolution;
    if (ref.x <= 0 || ref.y <= 0) return 1;
    // Blending in log space: halfway between twice as wide and equally tall is sqrt(2), not 1.5.
    float lw = std::log2(w / ref.x), lh = std::log2(h / ref.y);
    // 0 follows the width alone and 1 the height. With a 1000 x 1000 reference on a 2000 x 1000
    // screen, the logs are 1 and 0; at 0.5 the result is 2^0.5, about 1.41.
    return std::exp2(Lerp(lw, lh, Clamp01(root->matchWidthOrHeight)));
}

Vec2 Canvas::size() const {
    RectTransform* rt = GetComponent<RectTransform>();
    return rt ? rt->size() : Vec2{};
}

void Canvas::Refresh() {
    if (renderMode != RenderMode::ScreenSpaceOverlay || !isRootCanvas()) return;
    // Render calls this each time, so unchanged inputs must return early. An input added to the
    // fit below must be compared here too.
    if (Screen::width == lastScreenW_ && Screen::height == lastScreenH_ && matchWidthOrHeight == lastMatch_ &&
        referenceResolution == lastReference_)
        return;
    lastScreenW_ = Screen::width;
    lastScreenH_ = Screen::height;
    lastMatch_ = matchWidthOrHeight;
    lastReference_ = referenceResolution;
    float s = scaleFactor();
    float w = static_cast<float>(Screen::width), h = static_cast<float>(Screen::height);
    Transform* t = transform();
    // The canvas's world is pixels from the bottom left; its own units are pixels / s.
    if (Transform* p = t->parent()) {
        t->SetPosition({w / 2, h / 2, 0});
        Vec3 ps = p->lossyScale();
        // The parent's scale is divided out so that the net scale is s: under a parent scaled by
        // 2, s = 1.5 becomes 0.75 locally. A zero parent scale would divide by zero, so s is used
        // as it is.
        t->SetLocalScale({ps.x != 0 ? s / ps.x : s, ps.y != 0 ? s / ps.y : s, 1});
        t->SetRotation(0);
    } else {
        t->SetLocalPosition({w / 2, h / 2, t->localPosition().z});
        t->SetLocalScale({s, s, 1});
        t->SetLocalRotation(0);
    }
    if (RectTransform* rt = GetComponent<RectTransform>()) {
        // The centre pivot matches the position at the middle of the screen. The fields are set
        // directly and applied by the single Sync below.
        rt->anchorMin_ = rt->anchorMax_ = rt->pivot_ = {0.5f, 0.5f};
        // 1920 pixels at s = 1.5 are 1280 units, which the scale brings back to 1920.
        rt->sizeDelta_ = {w / s, h / s};
        rt->Sync();
    }
}

void Canvas::Layout() {
    Refresh();
    LayoutTree(transform());
}

// Parents come first because a child's rect depends on its parent's. Unlike drawing, this also
// enters inactive objects and nested canvases.
void Canvas::LayoutTree(Transform* t) {
    if (auto* rt = t->gameObject()->GetComponent<RectTransform>()) rt->Sync();
    for (size_t i = 0; i < t->children().size(); ++i) LayoutTree(t->children()[i]);
}

Affine Canvas::CanvasToScreenFor(float outW, float outH, const CameraView* view) const {
    const Canvas* root = RootOf(this);
    if (root->renderMode == RenderMode::WorldSpace) {
        if (view) return view->WorldToScreenMatrix();
        CameraView v;
        if (Camera* cam = Camera::main()) {
            v = cam->View(Screen::width, Screen::height);
        } else {
            v.viewport = {0, 0, static_cast<float>(Screen::width), static_cast<float>(Screen::height)};
        }
        return v.WorldToScreenMatrix();
    }
    float sw = static_cast<float>(std::max(1, Screen::width)),
          sh = static_cast<float>(std::max(1, Screen::height));
    // Flip to y down, then stretch to the output when it is not the render resolution (a screenshot).
    float kx = outW / sw, ky = outH / sh;
    // Maps y to (sh - y) * ky. With a 1000 pixel high screen and a 500 pixel output, y = 1000
    // lands on 0 and y = 0 on 500.
    return {kx, 0, 0, -ky, 0, sh * ky};
}

Affine Canvas::CanvasToScreen() const {
    return CanvasToScreenFor(static_cast<float>(Screen::width), static_cast<float>(Screen::height), nullptr);
}

namespace {
// Groups and masks above a nested canvas reach into it.
template <class State>
void Inherit(const Canvas* c, State& st) {
    std::vector<const Transform*> chain;
    for (const Transform* t = c->transform()->parent(); t; t = t->parent()) chain.push_back(t);
    // Applied from the top down, the reverse of how the chain was collected, because a group that
    // ignores its parents must override those already applied.
    for (size_t i = chain.size(); i-- > 0;) {
        const Transform* t = chain[i];
        Parts p = Classify(t->gameObject());
        ApplyGroup(st, p.group);
        if (p.mask && p.rt) ApplyMask(st, p.mask, p.rt, st.canvasToScreen * t->LocalToWorld());
    }
}
} // namespace

void Canvas::Render(Renderer& r) {
    const Canvas* root = RootOf(this);
    // A nested canvas may be rendered before its root, so the root is fitted first; otherwise this
    // one would use last frame's scale after a resize.
    const_cast<Canvas*>(root)->Refresh();
    WalkState st;
    st.canvasToScreen =
        CanvasToScreenFor(static_cast<float>(r.width()), static_cast<float>(r.height()), &r.camera());
    if (root != this) Inherit(this, st);
    r.UseScreenSpace();
    DrawTree(transform(), r, st, true);
    r.ResetTransform();
}

// Takes the parent's rect from the walk instead of looking it up; only the starting object, which
// has none handed down, uses the plain Sync. Without a RectTransform the result is empty, and
// children are laid out against that empty rect.
Rect Canvas::SyncElement(RectTransform* rt, const Rect& parentRect, bool isRoot) {
    if (!rt) return {};
    if (isRoot) {
        rt->Sync();
        return rt->rect();
    }
    rt->SyncIn(parentRect);
    return rt->RectIn(parentRect);
}

void Canvas::DrawTree(Transform* t, Renderer& r, WalkState st, bool isRoot) {
    GameObject* go = t->gameObject();
    if (!go->activeInHierarchy()) return;
    Parts p = Classify(go);
    if (p.canvas && !isRoot) return; // a nested canvas draws itself
    Rect own = SyncElement(p.rt, st.parentRect, isRoot);
    ApplyGroup(st, p.group);
    // Nothing below an empty clip can show, so the whole subtree is skipped.
    if (st.clipped && (st.clip.w <= 0 || st.clip.h <= 0)) return;
    Affine m = st.canvasToScreen * t->LocalToWorld();
    // Zero alpha skips only this object's graphics. The walk goes on, since a group below with
    // ignoreParentGroups may be visible again.
    if (st.alpha > 0) {
        for (int i = 0; i < p.graphicCount; ++i) {
            UiDrawContext ctx{r, m, st.alpha};
            // Set for each graphic, so that one which changes the transform while drawing cannot
            // shift the next.
            r.SetTransform(m);
            p.graphics[i]->Draw(ctx);
        }
    }
    bool pushed = false;
    if (p.mask && p.rt) {
        // Comes after the object's own graphics, so a mask clips its children but not itself.
        ApplyMaskRect(st, own, m);
        // Rounded outwards so that partly covered pixels stay: x = 10.4 with width 20.3 runs from
        // 10 to 31, giving a width of 21.
        SDL_Rect px{static_cast<int>(std::floor(st.clip.x)), static_cast<int>(std::floor(st.clip.y)), 0, 0};
        px.w = std::max(0, static_cast<int>(std::ceil(st.clip.x + st.clip.w)) - px.x);
        px.h = std::max(0, static_cast<int>(std::ceil(st.clip.y + st.clip.h)) - px.y);
        r.PushClipRect(px);
        pushed = true;
    }
    st.parentRect = own;
    // By index: drawing never reparents, but stay safe against a child list that grows.
    for (size_t i = 0; i < t->children().size(); ++i) DrawTree(t->children()[i], r, st, false);
    if (pushed) r.PopClipRect();
}

// Must skip and clip as DrawTree does, or touches would land on things not seen. Candidates come
// out in drawing order, so later ones lie on top. Alpha is not tested here but travels in each
// candidate's state.
void Canvas::CollectHits(Transform* t, WalkState st, bool isRoot, std::vector<HitCandidate>& out) const {
    GameObject* go = t->gameObject();
    if (!go->activeInHierarchy()) return;
    Parts p = Classify(go);
    if (p.canvas && !isRoot) return; // tested as a canvas of its own
    Rect own = SyncElement(p.rt, st.parentRect, isRoot);
    ApplyGroup(st, p.group);
    if (st.clipped && (st.clip.w <= 0 || st.clip.h <= 0)) return;
    bool hits = st.blocksRaycasts && p.graphicCount > 0;
    if (hits || (p.mask && p.rt)) {
        Affine m = st.canvasToScreen * t->LocalToWorld();
        // The state is copied before the object's own mask is applied, matching the drawing, where
        // that mask spares its own graphics.
        if (hits)
            for (int i = 0; i < p.graphicCount; ++i)
                if (p.graphics[i]->raycastTarget) out.push_back({p.graphics[i], m, st});
        if (p.mask && p.rt) ApplyMaskRect(st, own, m);
    }
    st.parentRect = own;
    for (size_t i = 0; i < t->children().size(); ++i) CollectHits(t->children()[i], st, false, out);
}

void Canvas::OnRenderableEnable() {
    world()->Service<EventSystem>().AddCanvas(this);
    registered_ = true;
}

// Reached from both OnDisable and OnDestroy; the flag lets only the first call through. The event
// system may no longer exist by then, hence the null check.
void Canvas::Unregister() {
    if (!registered_) return;
    registered_ = false;
    if (auto* es = world()->FindService<EventSystem>()) es->RemoveCanvas(this);
}

void Canvas::OnDisable() { Unregister(); }
void Canvas::OnDestroy() { Unregister(); }

// --- automation dump ----------------------------------------------------------------------------

namespace {

// An inactive object is still listed with "shown" false, but its children are not. Unnamed objects
// and those without a RectTransform get no entry, yet their children are visited.
void DumpTree(const Transform* t, nlohmann::json& out) {
    const GameObject* go = t->gameObject();
    if (go->GetComponent<RectTransform>() && !go->name.empty()) {
        nlohmann::json e = nlohmann::json::object();
        e["shown"] = go->activeInHierarchy();
        if (auto* text = go->GetComponent<UIText>()) e["text"] = text->text;
        if (auto* img = go->GetComponent<UIImage>(); img && img->type == ImageType::Filled)
            e["fill"] = Clamp01(img->fillAmount);
        if (auto* button = go->GetComponent<Button>()) e["interactable"] = button->IsInteractable();
        // Siblings of one name (pooled texts) are kept apart as "path#2", "path#3", ...
        std::string key = go->Path();
        for (int n = 2; out.contains(key); ++n) key = go->Path().append(1, '#').append(std::to_string(n));
        out[key] = std::move(e);
    }
    if (!go->activeInHierarchy()) return;
    for (const Transform* c : t->children()) DumpTree(c, out);
}

void FindCanvases(const Transform* t, nlohmann::json& out) {
    if (t->gameObject()->GetComponent<Canvas>()) {
        DumpTree(t, out);
        // DumpTree enters nested canvases itself; going on from here would list them twice, as
        // "#2" entries.
        return;
    }
    for (const Transform* c : t->children()) FindCanvases(c, out);
}

} // namespace

nlohmann::json UiSnapshot(World& world) {
    nlohmann::json out = nlohmann::json::object();
    for (GameObject* root : world.Roots())
        if (!root->isDestroyed()) FindCanvases(root->transform(), out);
    return out;
}

} // namespace engine
