// The event system's keys: the topmost panel, its default and cancel buttons, and the focus ring.
#include <algorithm>
#include <cmath>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FocusRing.h"
#include "engine/ui/UIImage.h"

namespace engine {

namespace {

// A pop-up's full-screen layer: anchored to the parent's corners and reaching at least to them.
bool StretchedOverParent(const RectTransform* rt) {
    // The slack absorbs rounding. An offsetMin.x of -20 passes, since the layer reaches past its
    // parent; 5 fails, since it leaves a gap.
    constexpr float kSlack = 0.01f;
    if (!rt || rt->anchorMin() != Vec2{0, 0} || rt->anchorMax() != Vec2{1, 1}) return false;
    Vec2 lo = rt->offsetMin(), hi = rt->offsetMax();
    return lo.x <= kSlack && lo.y <= kSlack && hi.x >= -kSlack && hi.y >= -kSlack;
}

// Rows from the top of the screen, each from the left: the order a reader meets the buttons.
void SortReadingOrder(std::vector<Button*>& buttons) {
    struct Item {
        Button* b;
        Rect r;
    };
    std::vector<Item> items;
    items.reserve(buttons.size());
    // Screen rectangles are worked out once, before sorting, so the comparisons needn't update the
    // layout. A button without a RectTransform sorts as an empty rectangle at the origin.
    for (Button* b : buttons)
        items.push_back({b, b->rectTransform() ? b->rectTransform()->ScreenRect() : Rect{}});
    std::stable_sort(items.begin(), items.end(),
                     [](const Item& a, const Item& b) { return a.r.center().y < b.r.center().y; });
    // A button joins the row of the one that opened it when their middles are within half the
    // smaller height of each other.
    size_t rowStart = 0;
    // The extra turn at items.size() closes the last row. With heights of 40 and middles at 100,
    // 115 and 130, the second joins the row (15 is within 20) but the third opens a new one, as it
    // is measured from the row's first button and not from its neighbour.
    for (size_t i = 1; i <= items.size(); ++i) {
        bool newRow = i == items.size() || items[i].r.center().y - items[rowStart].r.center().y >
                                               0.5f * std::min(items[i].r.h, items[rowStart].r.h);
        if (!newRow) continue;
        std::stable_sort(items.begin() + static_cast<std::ptrdiff_t>(rowStart),
                         items.begin() + static_cast<std::ptrdiff_t>(i),
                         [](const Item& a, const Item& b) { return a.r.center().x < b.r.center().x; });
        rowStart = i;
    }
    for (size_t i = 0; i < items.size(); ++i) buttons[i] = items[i].b;
}

// Being interactable isn't asked here: a greyed button still counts as shown, and callers that
// need a usable one test that themselves.
bool Shown(const Button* b) { return b && b->isActiveAndEnabled() && !b->gameObject()->isDestroyed(); }

} // namespace

// Walks depth first, parents before children. `panel` and `blocks` are passed by value, so what a
// branch changes holds for its descendants and not for its siblings.
void EventSystem::CollectPanel(Transform* t, const Transform* canvasRoot, int panel, bool blocks) {
    GameObject* go = t->gameObject();
    if (!go->activeInHierarchy()) return;
    if (t != canvasRoot && go->GetComponent<Canvas>()) return; // a canvas of its own
    // A group can only narrow what its parents allow, unless ignoreParentGroups is set; then its
    // own blocksRaycasts decides, even below a group that blocks none.
    if (auto* g = go->GetComponent<CanvasGroup>(); g && g->enabled())
        blocks = g->ignoreParentGroups ? g->blocksRaycasts : blocks && g->blocksRaycasts;
    if (t != canvasRoot &&
        (t->parent() == canvasRoot || StretchedOverParent(go->GetComponent<RectTransform>()))) {
        // For canvas children A and B with a full-screen layer inside A, the numbers are A 0,
        // layer 1, B 2. A button below takes the number of the nearest root above it.
        panel = static_cast<int>(panelRoots_.size());
        panelRoots_.push_back(go);
    }
    // A button on the canvas object itself has panel -1 and is left out.
    if (auto* b = go->GetComponent<Button>(); b && blocks && panel >= 0 && Shown(b))
        found_.push_back({b, panel});
    for (size_t i = 0; i < t->children().size(); ++i)
        CollectPanel(t->children()[i], canvasRoot, panel, blocks);
}

bool EventSystem::TopmostPanel(KeyPanel& out) {
    out = {};
    SortCanvases();
    for (Canvas* c : ordered_) {
        if (!c->isActiveAndEnabled() || !c->acceptsTouches) continue;
        c->Refresh();
        panelRoots_.clear();
        found_.clear();
        CollectPanel(c->transform(), c->transform(), -1, true);
        if (found_.empty()) continue;
        // Roots are numbered as the drawing meets them: the highest number holding a button is on top.
        int top = -1;
        for (const FoundButton& f : found_) top = std::max(top, f.panel);
        out.canvas = c;
        out.root = panelRoots_[static_cast<size_t>(top)];
        for (const FoundButton& f : found_)
            if (f.panel == top) out.buttons.push_back(f.button);
        SortReadingOrder(out.buttons);
        return true;
    }
    return false;
}

Button* EventSystem::focused() const { return focused_.get(); }

void EventSystem::SetFocus(Button* b) {
    // Clearing the focus only hides the ring; the same object is moved to the next button that
    // gets it.
    focused_ = b;
    GameObject* ring = ring_.get();
    if (!b) {
        if (ring) ring->SetActive(false);
        return;
    }
    if (!ring) {
        ring = world_.CreateObject("focusRing", b->transform());
        ring->AddComponent<RectTransform>();
        ring->AddComponent<FocusRing>();
        ring_ = ring;
    } else if (ring->transform()->parent() != b->transform()) {
        ring->transform()->SetParent(b->transform(), false);
    }
    // As last sibling the ring draws over the button's other children. The resets undo any offset,
    // turn or scale left from before, and Stretch then sets the position anew.
    ring->transform()->SetAsLastSibling();
    ring->transform()->SetLocalPosition({0, 0, 0});
    ring->transform()->SetLocalRotation(0);
    ring->transform()->SetLocalScale({1, 1, 1});
    float m = focusRingMargin;
    // Negative insets grow the ring outwards: with a margin of 7, a 100 by 40 button gets a 114 by
    // 54 ring.
    ring->GetComponent<RectTransform>()->Stretch(-m, -m, -m, -m);
    auto* look = ring->GetComponent<FocusRing>();
    auto* image = dynamic_cast<UIImage*>(b->targetGraphic ? b->targetGraphic : b->GetComponent<Graphic>());
    // Adding the margin keeps the ring's corners parallel to the button's: a radius of 12 becomes
    // 19.
    look->cornerRadius = (image && image->shape == ImageShape::RoundedRect ? image->cornerRadius : 0) + m;
    ring->SetActive(true);
}

bool EventSystem::FocusStillFits() {
    Button* b = focused_.get();
    if (!Shown(b) || !b->IsInteractable()) return false;
    KeyPanel top;
    if (!TopmostPanel(top)) return false;
    return std::find(top.buttons.begin(), top.buttons.end(), b) != top.buttons.end();
}

void EventSystem::ProcessKeys() {
    if (focused_.get() && !FocusStillFits()) SetFocus(nullptr);
    // Covers a focus that became empty without SetFocus, which would otherwise have hidden the
    // ring.
    if (!focused_.get() && ring_.get() && ring_->activeSelf()) ring_->SetActive(false);

    const bool alt = Input::GetKey(Key::LeftAlt) || Input::GetKey(Key::RightAlt);
    const bool escape = Input::GetKeyDown(Key::Escape);
    const bool enter = Input::GetKeyDown(Key::Return) && !alt;
    const bool space = Input::GetKeyDown(Key::Space);
    const bool tab = Input::GetKeyDown(Key::Tab) && !alt; // Alt+Tab leaves the window
    // Frames without one of these keys stop here and skip the search for the panel.
    if (!escape && !enter && !space && !tab) return;

    KeyPanel top;
    // The result may be ignored: without a panel `top` is empty, `marked` finds nothing and Escape
    // goes to escapeNotTaken.
    TopmostPanel(top);
    auto marked = [&](bool Button::*role) -> Button* {
        for (Button* b : top.buttons)
            if (b->*role) return b;
        return nullptr;
    };
    if (escape) {
        // A cancel button shown but not usable yet still answers Escape: it is the panel's way out.
        if (Button* cancel = marked(&Button::isCancel))
            cancel->Press();
        else if (escapeNotTaken)
            escapeNotTaken();
        return;
    }
    if (tab) {
        std::vector<Button*> usable;
        for (Button* b : top.buttons)
            if (b->IsInteractable()) usable.push_back(b);
        if (usable.empty()) return;
        const bool back = Input::GetKey(Key::LeftShift) || Input::GetKey(Key::RightShift);
        auto at = std::find(usable.begin(), usable.end(), focused_.get());
        size_t n = usable.size(), i;
        if (at == usable.end())
            i = back ? n - 1 : 0;
        else
            i = (static_cast<size_t>(at - usable.begin()) + (back ? n - 1 : 1)) % n;
        SetFocus(usable[i]);
        return;
    }
    // Reached by Return or Space alike; a focused button goes before the default one, and Space
    // without a focus does nothing.
    if (Button* f = focused_.get()) {
        f->Press();
        return;
    }
    if (enter)
        if (Button* d = marked(&Button::isDefault)) d->Press();
}

} // namespace engine
