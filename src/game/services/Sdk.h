#pragma once
// The front door for ad requests and two pages: each operation makes one static call on the native
// class com.zq.mini_game.JSBridge, passing a fresh NativeCallback where the caller wants answers.
// Every rewarded video of the game goes through showVideo, and only AdState::SUCC may grant its
// reward. Answers arrive on the main thread in a later frame, never inside the call.
#include <functional>

#include "engine/core/Object.h"
#include "game/services/NativeCallback.h"

namespace game {
namespace ZQ {

class Sdk {
  public:
    using Callback = std::function<void(AdState)>;

    static void showVideo(Callback callback);
    static void showBanner();
    static void showBanner(Callback callback);
    static void hideBanner();
    static void showInter();
    static void showInter(Callback callback);
    static void hideInter();
    static void showInterVideo();
    static void showInterVideo(Callback callback);
    static void showPrivacy();
    static void showMoreGame();

    // The handle to com.zq.mini_game.JSBridge, made on first use.
    static const NativeClass& bridge();
};

} // namespace ZQ

// Wraps an answer handler so that it does nothing once `panel` is hidden or destroyed: an answer
// that arrives after the player has left the panel that asked must not act on it.
ZQ::Sdk::Callback WhileShown(engine::GameObject* panel, ZQ::Sdk::Callback action);

// The answer a menu panel's interstitial waits for: the banner comes back once the interstitial has
// closed or failed; other states do nothing.
ZQ::Sdk::Callback BannerAfterInter();

} // namespace game
