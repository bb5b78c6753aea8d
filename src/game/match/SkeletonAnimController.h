#pragma once
// A skeletal archer drawn in the world or over the interface: it idles, attacks every four
// seconds while running, and wears an outfit's skin and a bow's weapons.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/content/GameTypes.h"

namespace engine {
class SkeletonAnimation;
}

namespace game {

class SkeletonAnimController : public engine::Component {
  public:
    float curTime = 0;
    bool isRun = false;
    std::vector<SlotRegionPair> attachments; // [0] the arrow slot, [1] the bow slot
    engine::SkeletonAnimation* anim = nullptr;
    engine::SkeletonAnimation* mesh = nullptr;            // what draws it (the same component here)
    engine::SkeletonAnimation* skeletonGraphic = nullptr; // the figure SetSkinAndWeapon dresses

    void Awake() override;
    void Update() override;

    void OnStart(int sortingLayer);
    void OnEnd();
    void SetSkinAndWeapon(int idOutfit, int idBow);

    // "set07" for outfit 7, "set12" for 12.
    static std::string SkinName(int idOutfit);
    static std::string ArrowAttachment(int idBow);
    static std::string BowAttachment(int idBow);
};

} // namespace game
