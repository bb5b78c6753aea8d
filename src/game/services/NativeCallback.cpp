/*
 * Links requests to the native part with the answers that come back. NativeClass passes a method
 * name and an optional callback to the running world's DesktopNative, and NativeCallback later
 * turns the integer code into an AdState for its action.
 */
#include "game/services/NativeCallback.h"

#include "engine/core/Log.h"
#include "game/services/DesktopNative.h"

namespace game {

const char* AdStateName(int code) {
    switch (code) {
    case static_cast<int>(AdState::ERROR):
        return "ERROR";
    case static_cast<int>(AdState::SUCC):
        return "SUCC";
    case static_cast<int>(AdState::SHOW):
        return "SHOW";
    case static_cast<int>(AdState::CLOSE):
        return "CLOSE";
    case static_cast<int>(AdState::CLICK):
        return "CLICK";
    default:
        return "unknown";
    }
}

void NativeCallback::onResult(int adState) {
    // The range test relies on ERROR being the lowest code and CLICK the highest, with no gaps: 4
    // passes, 5 is dropped before the cast.
    bool known = adState >= static_cast<int>(AdState::ERROR) && adState <= static_cast<int>(AdState::CLICK);
    if (!known) {
        engine::LogWarning("ad result: " + std::to_string(adState) + " (unknown, dropped)");
        return;
    }
    engine::LogInfo("ad result: " + std::to_string(adState) + " (" + AdStateName(adState) + ")");
    if (!callbackAction) return;
    // Copied first: the action may replace itself (a panel asking again from its callback).
    auto action = callbackAction;
    action(static_cast<AdState>(adState));
}

void NativeClass::CallStatic(std::string_view method) const { CallStatic(method, nullptr); }

void NativeClass::CallStatic(std::string_view method, std::shared_ptr<NativeCallback> callback) const {
    // Looked up on every call, so a handle is not tied to one world.
    DesktopNative* native = DesktopNative::Current();
    if (!native) {
        engine::LogWarning(name_ + "." + std::string(method) + ": no native part is running");
        return;
    }
    native->Call(method, callback);
}

} // namespace game
