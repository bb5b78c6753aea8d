/*
 * Builds the bar object with its fill child, draws the fill, and moves the bar along with a
 * fighter whose isMove is set.
 */
#include "game/combat/HeathBar.h"

#include "engine/core/World.h"
#include "game/combat/StickMan.h"

namespace game {

using namespace engine;

namespace {

GameObject* BuildBar(World& w, Transform* parent) {
    GameObject* o = w.CreateObject("HealthBar", parent);
    o->AddComponent<HeathBar>();
    GameObject* fill = w.CreateObject("Fill", o->transform());
    fill->AddComponent<BarFill>()->sortingOrder = 40;
    return o;
}

} // namespace

const Prefab HeathBar::kPrefab{"HealthBar", &BuildBar};

void BarFill::Render(Renderer& r) {
    r.SetTransform(transform()->LocalToWorld());
    Rect frame = Rect::Centered({}, size);
    r.RoundedRect(frame, size.y * 0.5f, back);
    float pad = size.y * 0.15f;
    float f = Clamp01(fillAmount);
    // An empty bar still shows its frame, drawn above.
    if (f <= 0) return;
    Rect inner{frame.x + pad, frame.y + pad, (size.x - 2 * pad) * f, size.y - 2 * pad};
    // The radius is capped at half the width, so a nearly empty fill stays a valid rounded shape.
    // The colour is fully `fill` from f = 0.625 upwards and blends towards `low` below that.
    r.RoundedRect(inner, inner.h * 0.5f < inner.w * 0.5f ? inner.h * 0.5f : inner.w * 0.5f,
                  Lerp(low, fill, Clamp01(f * 1.6f)));
}

void HeathBar::Update() {
    if (stickMan && stickMan->isMove) stickMan->SetPostionHealthBar(gameObject());
}

} // namespace game
