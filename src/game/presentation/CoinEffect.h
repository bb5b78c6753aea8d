#pragma once
// Gold that is seen to arrive: coins spilled by a killed fighter that fly to the gold counter, and
// the hook at the end of a reward animation that credits the amount it showed.
#include "engine/core/Component.h"
#include "engine/core/Pool.h"
#include "engine/draw/Renderer.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIText.h"

namespace engine {
class ParticleSystem;
}

namespace game {

// A coin spilled by a killed fighter, flying on to the gold counter: what the fighters spawn (the
// coin effect, or a test's counting coin).
class InGameCoin : public engine::Component {
  public:
    // Starts the flight; each coin adds `gold` when it arrives.
    virtual void OnStartInGame(int gold) = 0;
};

// A gold coin drawn as a rimmed disc with a shine.
class CoinSprite : public engine::Renderable {
  public:
    float radius = 0.32f;
    void Render(engine::Renderer& r) override;
};

class CoinEffect : public InGameCoin {
  public:
    // A pooled coin with its body and look; the fighters spawn it.
    static const engine::Prefab kPrefab;

    float minSpeed = 14, maxSpeed = 20; // world units per second towards the counter
    float speed = 0;
    int coinAdded = 0;
    bool isRun = false;
    engine::Rigidbody2D* rb = nullptr;
    // The main panel's gold counter, taken when created; tests may point it elsewhere.
    engine::RectTransform* target = nullptr;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    // The gold is earned and saved here; the counter counts it up when the coin lands.
    void OnStartInGame(int gold) override;
    // Put away before it landed (the match cleared): the counter shows its gold at once.
    void OnDisable() override;

    // Where the counter sits on the stage (the coin's plane); false without a counter or camera.
    bool TargetPosition(engine::Vec2& out) const;

    // The main panel's burst of gold, over the counter.
    static void PlayGoldEffect(engine::World& world);
    // Gold sparks over a counter or an award (`scale` grows their life, speed and size together).
    static engine::ParticleSystem* AddGoldSparks(engine::GameObject* fx, int capacity, float scale,
                                                 int sortingOrder);

  private:
    engine::Sequence Fly();
    void Arrive();
    bool carrying_ = false; // its gold is earned but not yet on the counter
};

// At the end of a reward animation: credit the "+<amount>" its text shows, then hide.
class EndAnimation : public engine::Component {
  public:
    engine::UIText* goldAddCoin = nullptr;
    // Gold of this award already saved: the end only counts it up on the counter.
    int savedGold = 0;
    // The animation's last event calls this.
    void OnEndAnimation();
    // The amount a "+<amount>" text stands for; 0 when it holds no number.
    static int AmountOf(std::string_view text);
};

} // namespace game
