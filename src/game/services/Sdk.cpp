/*
 * Turns ad and page requests into static calls on one native class. Requests that can be answered
 * carry a NativeCallback made by Wrap, while the hide and page calls carry none. WhileShown and
 * BannerAfterInter build handlers to pass in as those callbacks.
 */
#include "game/services/Sdk.h"

#include <memory>

namespace game {
namespace ZQ {

namespace {

// An empty callback still yields an object, with an empty action, so the show calls pass the same
// kind of argument whether or not an answer is wanted.
std::shared_ptr<NativeCallback> Wrap(Sdk::Callback callback) {
    auto cb = std::make_shared<NativeCallback>();
    cb->callbackAction = std::move(callback);
    return cb;
}

} // namespace

const NativeClass& Sdk::bridge() {
    static const NativeClass jsBridge("com.zq.mini_game.JSBridge");
    return jsBridge;
}

void Sdk::showVideo(Callback callback) { bridge().CallStatic("showVideo", Wrap(std::move(callback))); }
void Sdk::showBanner() { bridge().CallStatic("showBanner", Wrap(nullptr)); }
void Sdk::showBanner(Callback callback) { bridge().CallStatic("showBanner", Wrap(std::move(callback))); }
void Sdk::hideBanner() { bridge().CallStatic("hideBanner"); }
void Sdk::showInter() { bridge().CallStatic("showInter", Wrap(nullptr)); }
void Sdk::showInter(Callback callback) { bridge().CallStatic("showInter", Wrap(std::move(callback))); }
void Sdk::hideInter() { bridge().CallStatic("hideInter"); }
void Sdk::showInterVideo() { bridge().CallStatic("showInterVideo", Wrap(nullptr)); }
void Sdk::showInterVideo(Callback callback) {
    bridge().CallStatic("showInterVideo", Wrap(std::move(callback)));
}
void Sdk::showPrivacy() { bridge().CallStatic("showPrivacy"); }
void Sdk::showMoreGame() { bridge().CallStatic("jumpLeisureSubject"); }

} // namespace ZQ

ZQ::Sdk::Callback WhileShown(engine::GameObject* panel, ZQ::Sdk::Callback action) {
    engine::Ref<engine::GameObject> ref(panel);
    // The panel is tested when the answer arrives, not when the handler is made. A panel hidden
    // and shown again in between therefore still gets its answer.
    return [ref, action = std::move(action)](AdState s) {
        engine::GameObject* p = ref.get();
        if (!p || !p->activeInHierarchy() || !action) return;
        action(s);
    };
}

ZQ::Sdk::Callback BannerAfterInter() {
    return [](AdState s) {
        if (s == AdState::CLOSE || s == AdState::ERROR) ZQ::Sdk::showBanner();
    };
}

} // namespace game
