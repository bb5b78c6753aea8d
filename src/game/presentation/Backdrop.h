#pragma once
// The stage's backdrop for one scenery: sky, sun, far and near hills, trees and ground, drawn behind
// everything across whatever the camera sees.
#include "engine/draw/Renderer.h"
#include "game/content/SceneryCatalogue.h"

namespace game {

class Backdrop : public engine::Renderable {
  public:
    Backdrop() { sortingOrder = -1000; }
    const SceneryDef* sprite = nullptr; // the scenery shown; nothing is drawn without one

    // The sky is drawn here; the land (hills, trees, ground) by a child drawn in front of the
    // clouds, which drift between the two.
    void Awake() override;
    void Render(engine::Renderer& r) override;
    static constexpr int kCloudOrder = -990;

    // Height of a hill layer at world x (shared with anything that stands on the hills).
    static float HillY(const HillLayer& h, float x);
};

class BackdropLand : public engine::Renderable {
  public:
    BackdropLand() { sortingOrder = -980; }
    Backdrop* sky = nullptr;
    void Render(engine::Renderer& r) override;
};

} // namespace game
