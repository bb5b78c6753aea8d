#pragma once
// Handlers that the panels' buttons and animations call: the press look of buttons and closing a
// panel. The tutorials' steps are the match's (match/TutorialHand.h).
#include "engine/core/Component.h"

namespace game {

class UIEffect : public engine::Component {
  public:
    // Pressed: the click sound (when effects are on) and a slightly smaller button; released: back.
    static void EffectClickDownButton(engine::GameObject* obj);
    static void EffectClickUpButton(engine::GameObject* obj);
    static void EffectClickDownModeCampain(engine::GameObject* obj);
    static void EffectClickDownMode2Player(engine::GameObject* obj);
    // Hides `panel` unless the black-list prize spin is running.
    static void SetDeactivePanel(engine::GameObject* panel);
    // The black-list prize spin runs: panels closed through SetDeactivePanel stay open.
    static inline bool isRandomGift = false;
    // Stops the animator on this handler's own object.
    void EndAnimation();
};

} // namespace game
