/*
 * Builds the video reward panels, hands them pointers to one another and reports their state to
 * the automation dump. The chest ladder and its reward panel point at each other and share one
 * compensation panel, so the three are wired after they have been built. Dump goes through the
 * panels' own instances rather than a VideoRewards value.
 */
#include "game/progression/VideoRewards.h"

#include "engine/automation/Automation.h"
#include "engine/core/World.h"
#include "game/progression/CoinStorePanel.h"
#include "game/progression/GetVideoRewardPanel.h"
#include "game/progression/RecompensePanel.h"
#include "game/progression/StarterPackPanel.h"
#include "game/progression/TimedGift.h"
#include "game/progression/WatchAdsBonusPanel.h"

namespace game {

namespace {

// Asks for activity in the hierarchy, so an object under a hidden parent counts as not shown; null
// does too.
bool Shown(const engine::GameObject* o) { return o && o->activeInHierarchy(); }

nlohmann::json Dump() {
    nlohmann::json j = nlohmann::json::object();
    if (WatchAdsBonusPanel* c = WatchAdsBonusPanel::instance) {
        j["watchAdsBonusPanel"] = Shown(c->watchAdsBonusPanel);
        j["curBonusWatAdsBonusPanel"] = c->curBonusWatAdsBonusPanel;
        j["watchControlTouchable"] = c->raycastWatchAdsBonusPanel && c->raycastWatchAdsBonusPanel->interactable;
        j["watchAdsBonusIcon"] = Shown(c->watchAdsBonusIcon);
    }
    if (GetVideoRewardPanel* r = GetVideoRewardPanel::instance) j["getVideoRewardPanel"] = Shown(r->getVideoRewardPanel);
    if (RecompensePanel* r = RecompensePanel::instance) j["recompensePanel"] = Shown(r->recompensePanel);
    // The coin store is built when first opened; until then it is simply not shown.
    CoinStorePanel* s = CoinStorePanel::instance;
    j["coinStorePanel"] = s && Shown(s->coinStorePanel);
    j["coinStoreItemTab"] = s && Shown(s->scrollItemCoinStore);
    // This s hides the coin store's s inside the block. With no starter pack both keys are left
    // out, whereas the coin store's keys are written either way.
    if (StarterPackPanel* s = StarterPackPanel::instance) {
        j["starterPackPanel"] = Shown(s->starterPackPanel);
        j["iconStarterPack"] = Shown(s->iconStarterPack);
    }
    if (TimedGift* g = TimedGift::instance) {
        j["timeGiftCur"] = g->timeGiftCur;
        j["timeGiftTxt"] = g->timeGiftTxt ? g->timeGiftTxt->text : "";
        j["stateGift"] = static_cast<int>(g->stateGift);
        j["lastGiftGold"] = g->lastGold;
    }
    return j;
}

} // namespace

// The returned coinStore stays null, since that panel is built elsewhere on first opening.
VideoRewards BuildVideoRewards(engine::Transform* root) {
    VideoRewards v;
    v.starterPack = StarterPackPanel::Build(root);
    v.chests = WatchAdsBonusPanel::Build(root);
    v.reward = GetVideoRewardPanel::Build(root);
    v.recompense = RecompensePanel::Build(root);
    v.chests->reward = v.reward;
    v.chests->recompense = v.recompense;
    v.reward->chests = v.chests;
    v.reward->recompense = v.recompense;
    // A TimedGift already on the root is taken over, so building does not add a second one there.
    v.timedGift = root->gameObject()->GetComponent<TimedGift>();
    if (!v.timedGift) v.timedGift = root->gameObject()->AddComponent<TimedGift>();
    engine::Automation::SetSection("VideoRewards", Dump);
    return v;
}

// The null checks are needed: coinStore is null after BuildVideoRewards, and a default
// VideoRewards holds no panel.
void VideoRewards::SetTexts() const {
    if (chests) chests->SetTexts();
    if (reward) reward->SetTexts();
    if (recompense) recompense->SetTexts();
    if (coinStore) coinStore->SetTexts();
    if (starterPack) starterPack->SetTexts();
}

} // namespace game
