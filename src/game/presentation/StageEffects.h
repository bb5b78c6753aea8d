#pragma once
// Small stage and interface effects: pop-up scaling, spinning, a crown that follows a head,
// drifting clouds, screen-edge walls and fireworks.
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/draw/ParticleSystem.h"
#include "engine/draw/Renderer.h"
#include "game/content/SceneryCatalogue.h"

namespace game {

class TweenUI : public engine::Component {
  public:
    bool isScale = false, isPingPongMove = false, isLeft = false;
    float timeTweenY = 0.6f;

    void OnEnable() override;
    void Start() override;
    // Damage and headshot texts: grow and rise, then back to the pool after `timeWait` seconds.
    void OnStart(float timeWait);
    void OnStartScaleUpdate();
    void OnStartScaleUpdateWatchAds();
    void OnEndScaleUpdate();
    void OnEndScaleUpdateWatchAds();
    // Flashes the object's tintable graphic (set by the widget layer) twelve times.
    void OnStartTweenColor();
    void OnCompleteTweenColor();

    // The graphic whose colour OnStartTweenColor flashes; widgets install it.
    engine::Object* colorTarget = nullptr;
    std::function<engine::Color()> getColor;
    std::function<void(engine::Color)> setColor;

  private:
    engine::Sequence ReturnToPoolAfter(float seconds);
    void Pulse(float to);
};

class UIUpdate : public engine::Component {
  public:
    float speed = 90; // degrees per second
    void Update() override;
};

class CrownController : public engine::Component {
  public:
    engine::Transform* target = nullptr; // a fighter's head
    void LateUpdate() override;
};

// One cloud, drawn as a few overlapping puffs in its scenery's cloud style.
class CloudSprite : public engine::Renderable {
  public:
    const CloudStyle* style = nullptr;
    float width = 4.0f;
    int seed = 1;
    void Render(engine::Renderer& r) override;
};

class CloudController : public engine::Component {
  public:
    struct Cloud {
        engine::Transform* cloud = nullptr;
        float speed = 0.5f;
    };
    std::vector<Cloud> clouds;
    void Update() override;
};

// Invisible walls on physics layer 12 at the bottom, left and right edges of the screen. They
// follow the camera's view when the window changes shape, paused or not.
class CreateEdge : public engine::Component {
  public:
    static constexpr int kEdgeLayer = 12;
    float colDepth = 2.0f;
    float zPosition = 0;
    void Awake() override;
    void LateUpdate() override;

  private:
    void Fit();
    engine::Vec2 centre_{};
    float fittedH_ = -1, fittedW_ = -1;
};

class FireWorkController : public engine::Component {
  public:
    engine::ParticleSystem* effect = nullptr;
    engine::AudioSource* sound = nullptr;
    const engine::AudioClip* clip = nullptr;
    float maxTimeSpawn = 1.6f;
    bool isPlayOnFirst = true;
    void OnEnable() override;
    void Update() override;

  private:
    void PlayOnce();
    float clock_ = 0;
};

} // namespace game
