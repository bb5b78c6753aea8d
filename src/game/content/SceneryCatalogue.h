#pragma once
// The sceneries a launch can draw from: sky, sun, hill layers, trees, ground and two cloud styles.
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace game {

struct HillLayer {
    engine::Color color;
    float baseY = 0, amplitude = 0, wavelength = 1, phase = 0;
};

struct CloudStyle {
    engine::Color color;
    float scale = 1;
};

struct SceneryDef {
    std::string name;
    engine::Color skyTop, skyBottom;
    engine::Vec2 sunPos;
    float sunRadius = 1;
    engine::Color sunColor, sunGlow;
    std::vector<HillLayer> hills; // far to near
    engine::Color treeColor, trunkColor, treeSnow;
    bool treesSnowy = false;
    int treeCount = 0, treeSeed = 0;
    float treeBaseY = 0, treeHeight = 1;
    engine::Color groundTop, groundBottom;
    float groundY = -5;
    CloudStyle cloud1, cloud2;
};

class SceneryCatalogue {
  public:
    static std::string DefaultPath();
    static SceneryCatalogue LoadFile(const std::string& path);
    static SceneryCatalogue LoadText(const std::string& text, const std::string& file = "scenery.json");
    const std::vector<SceneryDef>& sceneries() const { return sceneries_; }

  private:
    std::vector<SceneryDef> sceneries_;
};

} // namespace game
