// UIManager's video-reward group: the progression panels (chests, their reward, the compensation
// gift, the coin store, the starter pack, the timed gift) built, handed what they show on the
// menu's own panels, and the Parts' operation names kept as forwards.
#include "engine/core/World.h"
#include "game/presentation/MenuWidgets.h"
#include "game/progression/CoinStorePanel.h"
#include "game/progression/GetVideoRewardPanel.h"
#include "game/progression/RecompensePanel.h"
#include "game/progression/StarterPackPanel.h"
#include "game/progression/TimedGift.h"
#include "game/progression/WatchAdsBonusPanel.h"
#include "game/frontend/UIManager.h"
#include "game/progression/CompleteBlackListPanel.h"
#include "game/state/GameController.h"
#include "game/progression/MissionCalendar.h"
#include "game/state/GamePlayVariable.h"
#include "engine/prefs/PlayerPrefs.h"

namespace game {

using engine::Anchor;
using engine::GameObject;
using engine::Transform;

namespace {

// Asks about the whole hierarchy, so a panel that is itself active under an inactive parent does
// not count as shown.
bool Shown(const GameObject* o) { return o && o->activeInHierarchy(); }

// The round chest entry on a result panel's card.
GameObject* ResultEntry(GameObject* resultPanel, const char* name) {
    // Without a result panel, or without a card on it, no entry is made and the caller gets null.
    Transform* card = resultPanel ? resultPanel->transform()->Find("card") : nullptr;
    if (!card) return nullptr;
    engine::Button* b = menu::MenuButton(card, name, Anchor::TopRight, {-18, -18}, {72, 72}, menu::kRed, "");
    b->GetComponent<engine::UIImage>()->shape = engine::ImageShape::Ellipse;
    menu::MakeIcon(b->transform(), "icon", menu::Icon::Video, Anchor::Center, {0, 0}, {46, 46});
    // Opens the chests by the same operation as the main panel's entry. The menu is looked up at
    // press time, so the button keeps no pointer to it.
    b->onClick.AddListener([] {
        if (UIManager::instance) UIManager::instance->PressedWatchAdsBonusMainPanel();
    });
    return b->gameObject();
}

} // namespace

void UIManager::BuildVideoRewardPanels() {
    coinStoreSlot_ = slots_.Reserve(*transform()); // under the rest, as when it was built first
    // Fills the set of panels that the rest of this method and most forwards below use without a
    // null test. None of those forwards may be called before this line has run.
    rewards = BuildVideoRewards(transform());
    watchAdsBonusPanel = rewards.chests->watchAdsBonusPanel;
    starterPackPanel = rewards.starterPack->starterPackPanel;

    // The entries are placed on the two campaign result panels, so those must be built first;
    // otherwise these stay null.
    watchAdsBonusIconWinPanel = ResultEntry(endWinModeCampainPanel, "watchAdsBonusIconWinPanel");
    watchAdsBonusIconLosePanel = ResultEntry(endLoseModeCampainPanel, "watchAdsBonusIconLosePanel");
    WatchAdsBonusPanel& chests = *rewards.chests;
    // The chest panel gets all three of its entries, the main panel's icon and the two result
    // ones, so it can reach them without knowing the menu.
    chests.watchAdsBonusIcon = watchAdsBonusIcon;
    chests.watchAdsBonusIconWinPanel = watchAdsBonusIconWinPanel;
    chests.watchAdsBonusIconLosePanel = watchAdsBonusIconLosePanel;

    // The mission calendar's date check, at the game scene's start: a new day opens today's chests,
    // the same day keeps today's bows and runs the compensation check. The very first launch goes
    // to the tutorial rather than to the chests.
    if (MissionCalendar* cal = MissionCalendar::instance) {
        // The reset comes first, so the panel opens on the new day's chests. The stored day
        // decides whether it opens: a day of 1, or the default 0 when nothing is stored, only
        // resets, while 2 or more also shows the panel.
        cal->onNewMissionDay = [this] {
            ResetWatchAdsBonusNewDay();
            if (engine::PlayerPrefs::GetInt(GamePlayVariable::dayMission, 0) > 1) ShowWatchAdsBonusPanel();
        };
        // Today's bows are put back before the compensation check runs.
        cal->onSameMissionDay = [this] {
            RestoreWatchAdsBonusBows();
            CheckRecompensePanel();
        };
    }

    // The black list's trade offers the next chest's bow while chests are left today.
    if (completeBlackList) {
        // Attached only if the black list's panels were built before this method; built later, the
        // trade would be left without both callbacks.
        completeBlackList->nextWatchAdsBonusBow = [this] {
            const std::vector<int>& bows = rewards.chests->TodaysBows();
            const int next = GameController::instance ? GameController::instance->countWatchAdsBonus : -1;
            // Gives -1 when there is no controller or no chest is left. With three bows, a count
            // of 2 gives the third bow and a count of 3 gives -1. The sign is tested first because
            // a negative count turned into size_t would become a huge number.
            return next >= 0 && static_cast<size_t>(next) < bows.size() ? bows[static_cast<size_t>(next)] : -1;
        };
        completeBlackList->grantWatchAdsBonus = [this] { rewards.chests->GetVideoRewardWatchAdsBonusPanel(false); };
    }

    rewards.starterPack->iconStarterPack = iconStarterPack;
    Transform* gift = mainPanel ? mainPanel->transform()->Find("giftBtn") : nullptr;
    // Attach is called even when the button is not found, with null in its place.
    rewards.timedGift->Attach(gift ? gift->gameObject()->GetComponent<engine::Button>() : nullptr, mainPanel);
}

// OtherPanelUp calls this for the two panels missing from its own list, so outfit announcements
// wait for them too. The null tests come first because that question is asked from Update, which
// does not depend on these panels being there.
bool UIManager::RewardPanelUp() const {
    return (rewards.reward && Shown(rewards.reward->getVideoRewardPanel)) ||
           (rewards.recompense && Shown(rewards.recompense->recompensePanel));
}

// --- forwards --------------------------------------------------------------------------------------

void UIManager::PressedWatchAdsBonusMainPanel() { rewards.chests->OnStartWatchAdsBonusPanel(); }
void UIManager::ShowWatchAdsBonusPanel() { rewards.chests->ShowWatchAdsBonusPanel(); }
void UIManager::PressedTabBtnWatchAdsBonusPanel(int tabIndex) {
    rewards.chests->PressedTabBtnWatchAdsBonusPanel(tabIndex);
}
void UIManager::PressedLeftBtnWatchAdsBonusPanel() { rewards.chests->PressedLeftBtnWatchAdsBonusPanel(); }
void UIManager::PressedRightBtnWatchAdsBonusPanel() { rewards.chests->PressedRightBtnWatchAdsBonusPanel(); }
void UIManager::PressedWatchAdsBonusBtn() { rewards.chests->PressedWatchAdsBonusBtn(); }
void UIManager::PressedBackWatchAdsBonusPanel() { rewards.chests->PressedBackWatchAdsBonusPanel(); }
// Run by the calendar's new-day callback, just before the chests may be shown.
void UIManager::ResetWatchAdsBonusNewDay() { rewards.chests->ResetForNewDay(); }
void UIManager::RestoreWatchAdsBonusBows() { rewards.chests->RestoreBows(); }
void UIManager::PressedEquipGetVideoRewardPanel() { rewards.reward->PressedEquipGetVideoRewardPanel(); }
void UIManager::PressedNoThanksGetVideoRewardPanel() { rewards.reward->PressedNoThanksGetVideoRewardPanel(); }
// Run by the calendar's same-day callback after the bows are restored; the panel itself decides
// what the check leads to.
void UIManager::CheckRecompensePanel() { rewards.recompense->CheckRecompense(); }
void UIManager::PressedOkRecompensePanel() { rewards.recompense->PressedOkRecompensePanel(); }
// The coin store is fetched through CoinStore() on each call and tested for null, unlike the
// chests and the starter pack, which are read straight from rewards. Keep to the accessor in new
// coin store operations.
void UIManager::PressedCoinStoreMainPanel() {
    if (CoinStorePanel* s = CoinStore()) s->PressedCoinStoreMainPanel();
}
void UIManager::PressedBackBtnCoinStorePanel() {
    if (CoinStorePanel* s = CoinStore()) s->PressedBackBtnCoinStorePanel();
}
void UIManager::PressedItemTabCoinStore() {
    if (CoinStorePanel* s = CoinStore()) s->PressedItemTabCoinStore();
}
void UIManager::PressedCoinTabCoinStore() {
    if (CoinStorePanel* s = CoinStore()) s->PressedCoinTabCoinStore();
}
void UIManager::PressedBuyCoinCoinStore(int index) {
    if (CoinStorePanel* s = CoinStore()) s->PressedBuyCoinCoinStore(index);
}
void UIManager::PressedBuyItemCoinStore(int index) {
    if (CoinStorePanel* s = CoinStore()) s->PressedBuyItemCoinStore(index);
}

// The main panel's press and OnStartStarterPackPanel are one path, so a change to how the pack
// opens belongs in the latter.
void UIManager::PressedStarterPackMainPanel() { OnStartStarterPackPanel(); }
void UIManager::OnStartStarterPackPanel() { rewards.starterPack->OnStartStarterPackPanel(); }
void UIManager::PressedBackBtnStarterPanel() { rewards.starterPack->PressedBackBtnStarterPanel(); }
void UIManager::PressedBuyNowStarterPackPanel() { rewards.starterPack->PressedBuyNowStarterPackPanel(); }
// The timed gift's button may have been missing when Attach ran, but these two forwards need only
// the timedGift object itself.
void UIManager::PressedGiftBtnMainPanel() { rewards.timedGift->PressedGiftBtnMainPanel(); }
void UIManager::SetTimeGiftText() { rewards.timedGift->SetTimeGiftText(); }

} // namespace game
