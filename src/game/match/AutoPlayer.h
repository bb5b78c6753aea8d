#pragma once
// Plays the player's side of a campaign through the same touches a person makes: it presses on
// the stage, drags away from the target and lets go, with the drag worked out from the computer's
// own exact flight solution plus a chosen error. Soak tests, the automation script
// ("autoplay on|off [error]") and the demo mode drive whole campaigns with it.
//
//   AutoPlayer::SetEnabled(true, 0.5f); // on the current world; creates its object once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/combat/StickMan.h"

namespace game {

class AutoPlayer : public engine::Component {
  public:
    static inline AutoPlayer* instance = nullptr;

    bool playing = false;
    float error = 0;        // world units: each shot's aim point moves by up to this in x and in y
    int touchId = 7;        // a finger id of its own (the mouse is 0, real fingers count from 1)
    int dragFrames = 8;     // frames from the press to the full drag
    int settleFrames = 2;   // frames held at the full drag before the release
    float thinkTime = 0.4f; // seconds between the bow being ready and the next press
    // The point aimed at, from the target's torso body (its pivot is at the hip).
    engine::Vec2 aimOffset{0, 0.8f};
    int shots = 0;    // releases made
    int healTaps = 0; // taps on the heal button when the item tutorial asks for it

    // Turns the player on or off in the current world, creating the "AutoPlayer" object the first
    // time. Returns the player (null without a world).
    static AutoPlayer* SetEnabled(bool on, float error = 0);
    static bool IsEnabled() { return instance && instance->playing; }

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    // The draw vector whose release by `player` launches an arrow from `from` that passes through
    // `target` after the computer's number of flight steps.
    static engine::Vec3 DrawFor(const StickMan& player, engine::Vec2 from, engine::Vec2 target);
    // The nearest living opponent of `player` on the stage, or null.
    static StickMan* ChooseTarget(const StickMan& player);

  private:
    enum class Phase { Waiting, Dragging, Tapping };
    StickMan* Player() const;
    bool ReadyToShoot(const StickMan& p) const;
    bool TapHealIfAsked();
    void Press(const StickMan& p, StickMan& target);
    void Drag(const StickMan& p);
    void LetGo();
    engine::Vec3 CurrentDraw(const StickMan& p) const;

    Phase phase_ = Phase::Waiting;
    int frame_ = 0;
    float wait_ = 0, tapWait_ = 0;
    bool down_ = false;
    engine::Vec2 aimError_{};
    engine::Vec3 start_{}; // world point of the press
    engine::Vec2 lastScreen_{};
    engine::Ref<StickMan> target_;
};

} // namespace game
