#pragma once
// The in-match interface's stage side: the floating damage and headshot texts (drawn on a
// world-space canvas over the fighters, and kept as records for tests and the automation). The
// health bars are stage objects of their own (combat/HeathBar.h).
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIText.h"

namespace game {

struct FloatingText {
    std::string text;
    engine::Color color;
    engine::Vec3 position;
    engine::Vec2 velocity;
};

class MatchHud : public engine::Component {
  public:
    static inline MatchHud* instance = nullptr;

    engine::Transform* canvas = nullptr; // parent of the health bars
    std::vector<FloatingText> texts;     // the latest floating texts, oldest first
    int headShotCount = 0;
    static constexpr size_t kMaxTexts = 32;

    // How the shown texts move: launch speeds are scaled to the stage and pulled down. Each grows
    // from nothing and rises (TweenUI::OnStart) over kGrow while its holder flies.
    static constexpr float kSpeedScale = 0.25f, kGravity = 12.0f, kLife = 1.0f, kFade = 0.4f,
                           kGrow = 0.3f;
    // The dark rim and drop shadow every floating text carries, in canvas units: light numbers stay
    // readable on snow, dark ones on the night sky.
    static constexpr float kOutline = 5, kShadow = 5;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    void SpawnText(std::string text, engine::Color color, engine::Vec3 position, engine::Vec2 velocity);
    void SpawnHeadShot(engine::Vec3 position);

    // Texts on the stage now.
    int shownTextCount() const;

  private:
    struct Shown {
        engine::Transform* holder = nullptr; // flies; the text inside it grows and rises
        engine::UIText* text = nullptr;
        engine::Vec2 velocity{};
        float age = 0;
        bool falls = true;
    };
    void Show(const std::string& text, engine::Color color, engine::Vec3 position, engine::Vec2 velocity,
              bool falls, float size);
    void Record(std::string text, engine::Color color, engine::Vec3 position, engine::Vec2 velocity);
    engine::Canvas* stageCanvas_ = nullptr;
    std::vector<Shown> shown_;
    size_t oldest_ = 0;
};

} // namespace game
