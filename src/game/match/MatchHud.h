#pragma once
// The in-match interface in its least form: the floating damage and headshot
// texts are kept as records (the widgets draw them once the interface layer has
// texts), the gold change and the item buttons' texts. The health bars are
// stage objects of their own (combat/HeathBar.h).
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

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
    std::string healTxt, shieldTxt;
    static constexpr size_t kMaxTexts = 32;

    void Awake() override;
    void OnDestroy() override;

    void SpawnText(std::string text, engine::Color color, engine::Vec3 position, engine::Vec2 velocity);
    void SpawnHeadShot(engine::Vec3 position);

    // The gold change and the item buttons' texts go to UIManager's when it is there; without it
    // the gold is changed and saved at once.
    void EffectCoinMoneyPanel(int delta);
    void SetHealTxtModeCampain();
    void SetShieldTxtModeCampain();
};

} // namespace game
