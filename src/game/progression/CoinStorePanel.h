#pragma once
// The coin store: five coin packs and three item bundles, each paid by one rewarded video, on two
// tabs. The front end opens it over the hidden main panel and says what closing goes back to.
#include <functional>

#include "engine/core/Component.h"

namespace game {

class CoinStorePanel : public engine::Component {
  public:
    static inline CoinStorePanel* instance = nullptr;
    static constexpr int kCoinPacks[5] = {700, 2250, 4500, 8000, 20000};
    struct Bundle {
        int heals, shields;
    };
    static constexpr Bundle kBundles[3] = {{15, 0}, {0, 15}, {15, 15}};

    engine::GameObject* coinStorePanel = nullptr; // this object
    engine::GameObject *itemTabCoinStore = nullptr, *itemTabShadowCoinStore = nullptr,
                       *coinTabCoinStore = nullptr, *coinTabShadowCoinStore = nullptr;
    engine::GameObject *scrollItemCoinStore = nullptr, *scrollCoinCoinStore = nullptr;
    engine::GameObject* mainPanel = nullptr; // hidden while the store is open
    // What closing goes back to (the home refresh, a store that was open, else the main panel).
    std::function<void()> onClosed;

    static CoinStorePanel* Build(engine::Transform* root);
    void OnDestroy() override;

    void PressedCoinStoreMainPanel();
    void PressedBackBtnCoinStorePanel();
    void PressedItemTabCoinStore();
    void PressedCoinTabCoinStore();
    void PressedBuyCoinCoinStore(int index);
    void PressedBuyItemCoinStore(int index);
    void SetTexts();

  private:
    void ShowTab(bool items);
};

} // namespace game
