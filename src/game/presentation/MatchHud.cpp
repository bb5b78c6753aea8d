#include "game/presentation/MatchHud.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/RectTransform.h"
#include "game/state/GameController.h"
#include "game/state/GamePlayVariable.h"
#include "game/state/Limits.h"
#include "game/presentation/LanguageManager.h"
#include "game/presentation/StageEffects.h"

namespace game {

namespace {
// Canvas units per world unit of the texts' canvas.
constexpr float kUnit = 0.02f;
} // namespace

void MatchHud::Awake() {
    if (!instance) instance = this;
    if (!canvas) canvas = world()->CreateObject("canvas", transform())->transform();
    stageCanvas_ = engine::Canvas::CreateWorldSpace(*world(), "floatingTexts", {1, 1}, kUnit, 40);
    texts.reserve(kMaxTexts);
    shown_.reserve(kMaxTexts);
    // A root of its own: a world-space canvas below another object is not drawn.
}

void MatchHud::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void MatchHud::SpawnText(std::string text, engine::Color color, engine::Vec3 position,
                         engine::Vec2 velocity) {
    Show(text, color, position, velocity, true, 54);
    Record(std::move(text), color, position, velocity);
}

void MatchHud::SpawnHeadShot(engine::Vec3 position) {
    ++headShotCount;
    const engine::Color gold = engine::Color::Rgb(0xffd23f);
    // Kept clear of the stage's edges: an archer near the edge still shows the whole word.
    position.x = std::clamp(position.x, -11.0f, 11.0f);
    const std::string& word = LanguageManager::ExtraText("headshotPopup");
    Show(word, gold, position, {0, 1.0f / kSpeedScale}, false, 68); // rises, does not fall
    Record(word, gold, position, {});
}

void MatchHud::Record(std::string text, engine::Color color, engine::Vec3 position, engine::Vec2 velocity) {
    if (texts.size() >= kMaxTexts) texts.erase(texts.begin());
    texts.push_back({std::move(text), color, position, velocity});
}

void MatchHud::Show(const std::string& text, engine::Color color, engine::Vec3 position,
                    engine::Vec2 velocity, bool falls, float size) {
    if (!stageCanvas_) return;
    // The whole set is built with the first text, hidden: a busy stage later builds nothing.
    if (shown_.empty()) {
        for (size_t i = 0; i < kMaxTexts; ++i) {
            engine::GameObject* h = world()->CreateObject("floatingText", stageCanvas_->transform());
            auto* holder = h->AddComponent<engine::RectTransform>();
            holder->Place(engine::Anchor::Center, {0, 0}, {400, 80});
            engine::UIText* t = engine::UIText::Create(holder->transform(), "text", "", size,
                                                       engine::Anchor::Center, {0, 0}, {400, 80});
            t->bold = true;
            t->outline = kOutline;
            t->shadow = kShadow;
            t->horizontalOverflow = engine::HorizontalWrap::Overflow;
            auto* tween = t->gameObject()->AddComponent<TweenUI>();
            tween->isScale = true;
            tween->timeTweenY = kGrow;
            t->gameObject()->SetActive(false);
            shown_.push_back({holder->transform(), t});
        }
    }
    // A text whose life is over is taken first; when every one is in use, the oldest gives way.
    auto done = std::find_if(shown_.begin(), shown_.end(),
                             [](const Shown& x) { return !x.text->gameObject()->activeSelf(); });
    Shown* s = nullptr;
    if (done != shown_.end()) {
        s = &*done;
    } else {
        s = &shown_[oldest_];
        oldest_ = (oldest_ + 1) % shown_.size();
    }
    s->text->text = text;
    s->text->fontSize = size;
    s->text->color = color;
    s->velocity = velocity * kSpeedScale;
    s->age = 0;
    s->falls = falls;
    s->holder->SetPosition({position.x, position.y, 0});
    engine::GameObject* o = s->text->gameObject();
    o->SetActive(false); // a reused text starts again from nothing
    o->SetActive(true);
    o->transform()->SetLocalPosition({0, 0, 0});
    o->GetComponent<TweenUI>()->OnStart(kLife);
}

void MatchHud::Update() {
    float dt = engine::Time::deltaTime;
    for (Shown& s : shown_) {
        if (!s.text->gameObject()->activeSelf()) continue; // TweenUI hides it at the end of its life
        s.age += dt;
        engine::Vec3 p = s.holder->position();
        s.holder->SetPosition({p.x + s.velocity.x * dt, p.y + s.velocity.y * dt, 0});
        if (s.falls) s.velocity.y -= kGravity * dt;
        float left = kLife - s.age;
        s.text->color.a = left < kFade ? std::max(0.0f, left / kFade) : 1.0f;
    }
}

int MatchHud::shownTextCount() const {
    int n = 0;
    for (const Shown& s : shown_) n += s.text->gameObject()->activeSelf() ? 1 : 0;
    return n;
}

} // namespace game
