#pragma once
// Handlers that the panels' buttons and animations call: the press look of buttons, closing a
// panel, and the steps of the two tutorials.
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
    // Stops the animator on this handler's own object.
    void EndAnimation();
    // The first match's tutorial has shown its shot.
    static void EndTutorial();
    // The item tutorial's first card has played: the next step depends on whether the player is hurt.
    static void OnEndTutorialItem();
    static void EndCompleteBlackListAnim() {}
};

// The item tutorial's first card: plays for a moment, then hands on to UIEffect.OnEndTutorialItem.
class TutorialItemCard : public engine::Component {
  public:
    float playTime = 1.5f;
    void OnEnable() override;

  private:
    engine::Sequence Play();
};

} // namespace game
