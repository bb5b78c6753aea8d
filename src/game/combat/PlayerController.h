#pragma once
// The fighter a person drives: each frame it reads the touches and turns a press, a drag and a
// lift into the bow's draw and release. In the campaign one finger anywhere drives the one player;
// in the two-player mode each fighter listens only to touches that begin on its own half of the
// screen. During the first-play tutorial the interface's hand draws the bow instead of a finger.
// It also decides what a player's death means: a point for the other player and a respawn, or the
// revive offer and the loss.
#include <string>

#include "engine/core/Input.h"
#include "engine/core/Math.h"
#include "engine/core/Sequence.h"
#include "game/combat/PlayerControllerAim.h"
#include "game/combat/StickMan.h"

namespace game {

class PlayerController : public StickMan {
  public:
    int indexTouch = 0;
    engine::GameObject* tay0 = nullptr; // the tutorial hand released
    engine::GameObject* tay1 = nullptr; // and pressed

    void Start() override;
    void Update() override;
    void LateUpdate() override; // the key draw's gauge follows the bow
    void OnDestroy() override;

    void GetHit(float damage, const std::string& bodyPart, engine::ParticleSystem* effectBody,
                engine::ParticleSystem* effectHead, float angle) override;
    void CaculateBonus(const std::string& bodyPart) override;
    void GetBomb(float damage) override;
    void ReleaseOutfit();
    engine::Sequence DestroyGameObject() override;

    // A touch's screen point on the stage, through the main camera.
    static engine::Vec3 TouchToWorld(engine::Vec2 screen);

    // Keys and a game controller draw the bow as a finger would: holding the draw key (or the
    // right trigger) pulls harder the longer it is held, the aim keys (or the left stick) raise
    // and lower the shot, and letting go shoots.
    struct DrawControls {
        engine::Key draw, aimUp, aimDown;
        int gamepad; // controller slot
    };
    // The keys follow the hands, not the player: the archer on the left of the screen draws with
    // Left Shift, W, S and the one on the right with Right Shift, Up, Down, whatever the side
    // setting. A controller stays with its player (the first is player 1's).
    static DrawControls ControlsFor(int playerId, bool onLeft);
    static constexpr float kFullDrawSeconds = 1.0f; // from nothing to the bow's maxForce
    static constexpr float kAimSpeed = 50.0f;       // degrees a second while an aim key is held
    static constexpr float kStartAim = 15.0f;       // degrees above level
    bool keyDrawing = false;                        // the bow is drawn by keys or a controller
    float keyPull = 0;                              // draw length so far
    float keyAim = kStartAim * engine::kDeg2Rad;    // radians above level
    // The draw vector that shoots at `aim` radians above level with `pull`, for this fighter's side.
    engine::Vec3 KeyDrawVector(float pull, float aim) const;
    // Shown while keys or a controller hold the draw (made on the first such draw).
    KeyAimGauge* aimGauge() const { return aimGauge_.get(); }

  private:
    void UpdateTwoPlayers();
    void UpdateCampaign();
    void UpdateTutorialHand();
    // True while keys or a controller hold the bow (touches then wait).
    bool UpdateKeys();
    void BeginDraw(engine::Vec3 p);
    void OnDeath(int points);
    engine::Ref<KeyAimGauge> aimGauge_;
};

} // namespace game
