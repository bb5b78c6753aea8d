#pragma once
// The first-play tutorial: on the first campaign match the hand markers show a whole shot — press,
// pull back, let go — and the player's bow follows them. After its shots the tutorial is finished and
// saved, and the player's own touches take over. A short caption says what the hand does.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/draw/Renderer.h"

namespace game {

class StickMan;

// A pointing hand drawn from shapes, its fingertip on the object's position: pressing (with a touch
// ripple) or lifted after the release.
class HandSprite : public engine::Renderable {
  public:
    HandSprite() { sortingOrder = 72; }
    bool pressed = true;
    float size = 1.0f; // world units from the fingertip to the wrist, about
    void Render(engine::Renderer& r) override;
    void RenderUpdate(float dt) override { age_ += dt; }

  private:
    float age_ = 0;
};

class TutorialHand : public engine::Component {
  public:
    int shots = 1;          // shots the hand shows before the player takes over
    float pullTime = 1.0f;  // seconds from the press to the full pull
    float holdTime = 0.35f; // seconds held at the full pull
    float restTime = 1.4f;  // seconds between shots, for the arrow to land
    // Where the hand presses, from the player's hip, towards the enemy.
    engine::Vec2 pressOffset{2.5f, 1.5f};

    void OnEnable() override;
    // Hidden before its end (its shot killed the enemy): the tutorial still counts as done, or the
    // bow would keep waiting for a hand that no longer shows.
    void OnDisable() override;
    // Ends the tutorial: saved as played, the hint goes short, the bow waits for a finger.
    static void EndTutorial();
    // The player's bow back at rest, any draw dropped: the bow waits for a new press.
    static void ResetPlayerBow();
    // The pull that sends the player's next arrow into the target's body.
    static engine::Vec3 PullFor(StickMan& player, StickMan* target);

  private:
    engine::Sequence Play();
};

// The item tutorial's first card: plays for a moment, then hands on to OnEndTutorialItem.
class TutorialItemCard : public engine::Component {
  public:
    float playTime = 1.5f;
    void OnEnable() override;
    // The card has played: the next step depends on whether the player is hurt.
    static void OnEndTutorialItem();

  private:
    engine::Sequence Play();
};

} // namespace game
