#pragma once
// The stores' paged scroll: six slots to a page, page dots, one unlock button whose price is the
// page's, and the lottery whose highlight hops over the page's candidates before it stops on the
// winner. It turns short releases into taps on slots, snaps drags to whole pages, and turns pages
// with the mouse wheel and the Left/Right keys; Tab and Enter reach every slot of the page shown.
// The store it sits on answers through StoreScrollHost. One component serves both stores.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "game/progression/StoreScrollHost.h"

namespace game {

class SuperScrollUI : public engine::Component {
  public:
    static constexpr float kTapPixels = 20;        // a release this far from its press is a drag
    static constexpr float kHopSeconds = 0.1f;      // the highlight's step
    static constexpr float kTurnFraction = 0.125f;  // of a page, to turn it
    static constexpr float kKeyTurnSeconds = 0.25f; // a page turned by a key or the wheel

    StoreScrollHost* host = nullptr;
    bool isOutfit = false;
    engine::ScrollRect* scroll = nullptr;
    engine::RectTransform* contentScroll = nullptr;
    int sizeX = 1080;
    std::vector<engine::UIImage*> scrollHorizontal; // one dot per page
    engine::Color isContent{1, 0.82f, 0.25f, 1}, notContent{1, 1, 1, 0.35f};
    std::vector<int> valueAccessory; // price of each page's lottery; 0: none
    engine::Button* unlock = nullptr;
    engine::UIText* valueUnlock = nullptr;
    engine::UIImage* randomSpin = nullptr;
    engine::GameObject* infoObj = nullptr;

    int curContent = 0;
    float startPosXScroll = 0;
    engine::Vec2 mousePos{};
    bool isClick = false, isClickBtn = false, isInfoObjActive = false;
    engine::Transform* curUiClicked = nullptr;
    engine::Transform* curUIOfInfo = nullptr;
    std::vector<engine::Transform*> listAccessoryLockeds;
    bool isRandomAccessory = false;
    int rdAccessory = 0, curAccessory = 0;
    float curTime = 0;

    // The scroll's parts under `parent`: a clipped view of `pages` pages of `pageWidth`, the dots
    // under it, the unlock button and the highlight. The host fills the content with slots
    // (AddSlot) and sets `infoObj`, `valueAccessory` and `host`.
    static SuperScrollUI* Create(engine::Transform* parent, const std::string& name, engine::Anchor anchor,
                                 engine::Vec2 pos, engine::Vec2 viewSize, int pageWidth, int pages);
    // Makes `slot` (under the content) pressable: a "HetTenDep" press target over it and a key
    // button for Tab/Enter. Returns the key: the slot's picture and words go under it, so that
    // the key shows what it selects (they take no touches; presses reach the press target).
    engine::Transform* AddSlot(engine::Transform* slot);
    // The info bubble's press target ("Info") and key, returned likewise.
    engine::Transform* AddInfo(engine::GameObject* info);

    int pageCount() const { return static_cast<int>(scrollHorizontal.size()); }
    int Price() const;
    bool Busy() const { return lotteryRunning_; }

    void OnEnable() override;
    void Update() override;

    void SetValueContentScroll();
    void SetUnlockBtn();
    void PressedUnlockBowBtn();
    void AutoScroll(float posMouseUpX);
    void OnValueScrollChanged();
    void OnPointerDown(const engine::PointerEventData& e);
    void OnPointerUp(const engine::PointerEventData& e);
    // Turns to page `page` (held to the pages there are) with a short slide.
    void ShowPage(int page);
    // The slot's tap or its key: opens its info and selects it in the store.
    void TapSlot(engine::Transform* slot);

    // The winner of the lottery running (or last run), and its hops so far.
    engine::Transform* prize() const { return prize_; }

  private:
    engine::Sequence UnlockBow();
    engine::Sequence EndRandomBowCompleteBlackList();
    void MoveContentTo(int page, float seconds);
    void ColourDots();
    void KeysForPage();
    void PlaceSpinOn(engine::Transform* slot);

    engine::Transform* prize_ = nullptr;
    bool lotteryRunning_ = false;
    int lastGold_ = -1; // the gold the button's look was last set for
    std::vector<engine::Button*> slotKeys_;
};

} // namespace game
