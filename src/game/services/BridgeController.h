#pragma once
// The scene's bridge for the rate, share and social-page actions and for two ad calls. It lives
// for the launch: a second copy destroys itself when created.
#include <functional>

#include "engine/core/Component.h"

namespace game {

class BridgeController : public engine::Component {
  public:
    static inline BridgeController* instance = nullptr;
    using Event = std::function<void()>;

    void Awake() override;
    void OnDestroy() override;

    // Shows nothing: `onClosed`, when given, runs at once. Returns false. `isIngame` has no effect.
    bool ShowIntersitialAd(bool isIngame, Event onClosed);
    // Plays a rewarded video through Sdk::showVideo: `onRewarded` runs on SUCC only, `onClosed`
    // when the video ends (CLOSE, or ERROR when it could not play). Returns true: the video was asked for.
    bool ShowRewardedAd(Event onRewarded, Event onClosed);

    // Each runs its event at once, then opens the page or starts the share.
    void RateGame(Event onRateRewarded);
    void ShareGame(Event onShareRewarded);
    void ShowFacebook(Event onOpenFBRewarded);
    void ShowInstagram(Event onInstaRewarded);
    // The terms-of-service page of settings.json (the privacy page is Sdk::showPrivacy's).
    void ShowTermsOfService();
};

} // namespace game
