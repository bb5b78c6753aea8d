#pragma once
// The two halves of the bridge that meet the native part: the callback object the native part
// answers through, and the handle to the native class whose static methods take the requests.
//
// On the desktop the "native part" is DesktopNative (DesktopNative.h): its answers are queued and
// handed to onResult on the main thread in a later frame, never inside the request.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "game/content/GameTypes.h"

namespace game {

// "SUCC", "CLOSE", ...; "unknown" for a code outside 0 to 4.
const char* AdStateName(int code);

class NativeCallback {
  public:
    std::function<void(AdState)> callbackAction; // may be empty

    // One answer of the native part: logged as one line, then handed to callbackAction when the
    // code is a known AdState; any other code is dropped.
    void onResult(int adState);
};

// A handle to a class of the native part; static calls go to the desktop stand-in of the running
// world (none: the call is logged and dropped).
class NativeClass {
  public:
    explicit NativeClass(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }

    void CallStatic(std::string_view method) const;
    void CallStatic(std::string_view method, std::shared_ptr<NativeCallback> callback) const;

  private:
    std::string name_;
};

} // namespace game
