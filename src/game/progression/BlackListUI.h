#pragma once
// One boss card of the black list and of its completion panel: the boss in its outfit, its bow,
// its name and, once beaten, the defeat stamp. The card's first child ("content") holds, in order,
// the figure, the bow holder, the stamp's holder and the name; it slides in and is stamped by the
// timed steps below.
#include <functional>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"

namespace game {

class SkeletonGraphicAnimtion;

class BlackListUI : public engine::Component {
  public:
    SkeletonGraphicAnimtion* figure = nullptr;  // child 0 of content
    engine::Transform* content = nullptr;      // the card's first child, slid in
    engine::GameObject* defeatHolder = nullptr; // child 2 of content
    engine::GameObject* defeatRect = nullptr;   // the stamp, authored larger than it lands
    engine::UIText* nameTxt = nullptr;
    engine::AudioSource* audio = nullptr;
    // Runs half a second after the last boss of a completed list is stamped.
    std::function<void()> onEndBossDefeat;

    static constexpr float kSlideFrom = 900;  // content starts this far right of its place
    static constexpr float kStampScale = 1.8f;

    // A card for the boss in outfit `outfitId` with bow `bowId`, at `pos` in `parent`.
    static BlackListUI* Create(engine::Transform* parent, int index, int bowId, int outfitId, int level,
                               engine::Vec2 pos, engine::Vec2 size);

    void OnStartBlackList(float waitTime);
    void SetBossDefeat(float waitTime);
    void SetEndBossDefeat(float waitTime);
    // The stamp at once, at its landed size.
    void ShowDefeatNow();
    void HideDefeat();
    void OnSound();
    void OnCompleteSetBossDefeat();
    void OnCompleteSetEndBossDefeat();

  private:
    engine::Sequence Slide(float waitTime);
    engine::Sequence Stamp(float waitTime, bool isEnd);
    engine::Sequence AfterEndStamp();
};

} // namespace game
