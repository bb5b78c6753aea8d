/*
 * Carries out the rate, share, social-page and ad requests made through the bridge. A page request
 * runs its callback first and opens the page second, so a reward never waits on what the player
 * does there. The work goes to the FaceBook component when the scene has one, and otherwise to the
 * same pages or share sequence directly.
 */
#include "game/services/BridgeController.h"

#include "engine/core/World.h"
#include "game/services/FaceBook.h"
#include "game/services/ScreenShare.h"
#include "game/services/Sdk.h"
#include "game/services/WebPages.h"

namespace game {

void BridgeController::Awake() {
    if (instance && instance != this) {
        world()->Destroy(gameObject());
        return;
    }
    instance = this;
    // A bridge with a parent is not marked itself; how long it lives then depends on that parent.
    if (!transform()->parent()) world()->DontDestroyOnLoad(gameObject());
}

void BridgeController::OnDestroy() {
    // A duplicate destroyed by Awake also passes here, and must not clear the pointer to the
    // surviving bridge.
    if (instance == this) instance = nullptr;
}

bool BridgeController::ShowIntersitialAd(bool, Event onClosed) {
    if (onClosed) onClosed();
    return false;
}

bool BridgeController::ShowRewardedAd(Event onRewarded, Event onClosed) {
    // The callbacks are moved into the closure because the video outlasts this call. Reward and
    // closing are separate states, so CLOSE alone pays nothing.
    ZQ::Sdk::showVideo([onRewarded = std::move(onRewarded), onClosed = std::move(onClosed)](AdState s) {
        if (s == AdState::SUCC && onRewarded) onRewarded();
        if ((s == AdState::CLOSE || s == AdState::ERROR) && onClosed) onClosed();
    });
    return true;
}

namespace {

// FaceBook's work, or (without its component in the scene) the same pages directly.
FaceBook* Pages() { return FaceBook::instance; }

} // namespace

void BridgeController::RateGame(Event onRateRewarded) {
    if (onRateRewarded) onRateRewarded();
    if (FaceBook* f = Pages())
        f->RateGame();
    else
        OpenWebPage(WebPage::Store);
}

void BridgeController::ShareGame(Event onShareRewarded) {
    if (onShareRewarded) onShareRewarded();
    if (FaceBook* f = Pages())
        f->ShareGame();
    else
        StartSequence(TakeSSAndShare(world(), ServiceSettings::Get().Address(WebPage::Store),
                                     "Game_Name_Here", nullptr));
}

void BridgeController::ShowFacebook(Event onOpenFBRewarded) {
    if (onOpenFBRewarded) onOpenFBRewarded();
    if (FaceBook* f = Pages())
        f->OpenFacebookPage();
    else
        OpenWebPage(WebPage::Facebook);
}

void BridgeController::ShowInstagram(Event onInstaRewarded) {
    if (onInstaRewarded) onInstaRewarded();
    if (FaceBook* f = Pages())
        f->OpenInstaPage();
    else
        OpenWebPage(WebPage::Instagram);
}

void BridgeController::ShowTermsOfService() { OpenWebPage(WebPage::Terms); }

} // namespace game
