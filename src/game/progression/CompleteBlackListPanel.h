#pragma once
// The completion panel of a black list: the list just beaten, stamped, and its prize wheel of four
// gold amounts and a bow piece. One spin, an optional trade of the prize for a better one by video,
// and one more spin by video; the amounts can be refreshed (free once a day, then by video). Widget
// paths start at "UIManager/completeBlackListPanel/".
#include <array>
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "game/progression/BlackList.h"

namespace game {

class BlackListUI;

class CompleteBlackListPanel : public engine::Component {
  public:
    static constexpr int kGold = 4;
    // Base gold of wheel positions 0 to 3; the rarer positions pay more.
    std::array<int, kGold> goldBonus{100, 150, 250, 400};
    std::array<int, kGold> curGoldBonus{100, 150, 250, 400};
    static constexpr int kBowPrizeFallback = 250;
    static constexpr int kTradeBowGold = 500;

    engine::GameObject* completeBlackListPanel = nullptr; // this object
    engine::Transform* contentCompleteBlackList = nullptr;
    engine::UIText* titleTxt = nullptr;
    std::array<engine::GameObject*, PrizeWheel::kPositions> gift{};            // highlights
    std::array<engine::UIImage*, PrizeWheel::kPositions> giftImg{};            // their images
    std::array<engine::GameObject*, PrizeWheel::kPositions> giftRewardedImg{}; // "won" marks
    std::array<engine::UIText*, kGold> goldBonusTxt{};
    engine::Transform* bowCompleteBlackList = nullptr; // the bow prize's preview
    int rdBowCompleteBlackList = 1;
    engine::GameObject* spinCompleteBlackList = nullptr;  // holds the claim button
    engine::GameObject* claimCompleteBlackList = nullptr;
    engine::GameObject* refreshCompleteBlackList = nullptr;
    engine::GameObject* freeRefreshCompleteBlackList = nullptr;
    engine::GameObject* watchAdsRefreshCompleteBlackList = nullptr;
    engine::GameObject* spinAgain = nullptr;
    engine::GameObject* backCompleteBlackList = nullptr;
    // The trade offer.
    engine::GameObject* tradeCompleteBlackList = nullptr;
    engine::GameObject *coinFromTrade = nullptr, *bowFromTrade = nullptr, *coinToTrade = nullptr,
                       *bowToTradeParent = nullptr;
    engine::UIText *coinFromTradeTxt = nullptr, *coinToTradeTxt = nullptr;
    engine::Transform *bowFromTradeHolder = nullptr, *bowToTrade = nullptr;

    bool isRun = false; // the panel's opening has brought in its buttons
    bool isRandomGift = false;
    float curTime = 0;
    bool isSpinAgain = false;
    int countRefresh = 0;
    PrizeWheel wheel;
    std::vector<int> oldBowBlackLists, oldOutfitBlackLists; // the list just completed
    int oldStartLv = 0;
    std::vector<BlackListUI*> cards;

    // What the panel needs of the front end, wired by it.
    std::function<void()> randomBlackList;     // draws the next list
    std::function<void()> homeRefresh;         // after closing
    // The watch-ads bonus the trade offers while some are left today: the next bonus bow, or -1,
    // and its grant (the video-bonus ladder's own). Unset: the trade offers gold.
    std::function<int()> nextWatchAdsBonusBow;
    std::function<void()> grantWatchAdsBonus;

    static CompleteBlackListPanel* Build(engine::Transform* parent);

    void Update() override; // the turning wheel
    void OnDisable() override;
    void OnDestroy() override;

    void OnCompleteBlackListPanel(bool isRandom);
    void PressedRefreshBtnCompleteBlackListPanel();
    void RefreshBonus();
    void PressedClaimBtnCompleteBlackList();
    void OnTradeCompleteBlackList();
    void PressedYesTrade();
    void PressedNoTrade();
    void EndCompleteBlackList();
    void PressedSpinAgainCompleteBlackListPanel();
    void PressedBackBtnCompleteBlackListPanel();
    void SetTexts();
    // The opening's end: the claim and refresh buttons come in.
    void RunOpening();

    engine::Sequence RandomGiftCompleteBlackList(float waitTime);
    engine::Sequence EndRandomGiftCompleteBlackList();

  private:
    engine::Sequence OpenAfter();
    int TradeGold() const; // what a traded gold prize pays
    void DrawBowPrize();
    void ShowHighlight(int position);
    void AfterPayout();
    void Pay(int gold);
    int tradeBow_ = -1; // the video-bonus bow the open trade offers, or -1 for gold
};

} // namespace game
