#pragma once
// services/: the platform side of the game. The native bridge (Sdk, BridgeController, the callback
// and the desktop native part behind them), sharing a picture of the screen, and the maker's web
// pages. Uses engine/ and game/state.
//
// The desktop native part: what a phone's native code would do with the bridge's requests.
// - Rewarded videos: in `Video` mode a full-screen "sponsored video" stand-in plays for about five
//   seconds; watched to the end it answers SHOW, SUCC, CLOSE, closed early SHOW, CLOSE. The other
//   modes answer at once (still a frame later): Instant SHOW, SUCC, CLOSE; Decline SHOW, CLOSE;
//   Error ERROR. A second video asked for while one plays is answered ERROR.
// - Interstitials answer CLOSE (ERROR in Error mode); banners show nothing and answer nothing.
// - The privacy and more-games pages open their web addresses (see WebPages.h).
// Every answer is queued and handed to its callback on the main thread in a later frame, so a
// callback never runs inside the request that caused it. Answers may be posted from any thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/World.h"
#include "game/services/NativeCallback.h"

namespace game {

class SponsoredVideo;
class Toast;

enum class AdsMode { Video, Instant, Decline, Error };
// "video", "instant", "decline", "error".
std::optional<AdsMode> ParseAdsMode(std::string_view word);
const char* AdsModeName(AdsMode mode);

struct NativeConfig {
    AdsMode ads = AdsMode::Instant;
    bool window = false; // pages are opened only in a window; headless they are logged
    bool offline = false; // --offline: no request leaves the machine
};

class DesktopNative : public engine::WorldService {
  public:
    // Set by the command line before the game starts; each world's native part starts from it.
    static inline NativeConfig config;
    // Fits the native part's own canvases (the video, the toast) to the window's shape as the
    // game's interface is fitted; set by the scene assembly, which knows that rule.
    static inline std::function<void(engine::GameObject& canvas)> fitCanvas;

    explicit DesktopNative(engine::World& world);
    ~DesktopNative() override;
    // The running world's native part (made on first use); null when no world runs.
    static DesktopNative* Current();

    AdsMode mode;

    // A static call on the native class.
    void Call(std::string_view method, const std::shared_ptr<NativeCallback>& callback);
    // Queues one answer for the main thread's next frame; safe from any thread.
    void Answer(int code, std::shared_ptr<NativeCallback> callback);
    void Update(float dt) override; // hands over the answers that are due

    size_t pending() const;
    bool videoShowing() const;
    bool bannerShown() const { return banner_; }

    // The push service has no desktop counterpart: starting it only notes the id it was given.
    void StartPush(const std::string& appId);

    // What the dump shows of pages and shares, and the message the player reads.
    void NoteOpened(nlohmann::json entry);
    void NoteShare(nlohmann::json entry);
    void ShowToast(const std::string& text);
    nlohmann::json Dump() const;

    // The "native" dump section (reads whichever world runs).
    static void RegisterDump();

  private:
    struct Pending {
        int code;
        std::shared_ptr<NativeCallback> callback;
        int64_t dueFrame; // delivered in this frame or later
    };
    void RequestVideo(const std::shared_ptr<NativeCallback>& callback);
    void Deliver(const Pending& p);

    engine::World& world_;
    std::thread::id mainThread_;
    mutable std::mutex mutex_;
    std::vector<Pending> queue_;
    std::vector<Pending> batch_; // reused by Update so steady frames allocate nothing
    bool banner_ = false;
    std::string lastRequest_;
    std::string lastAnswer_;
    std::string lastAnswers_; // the answers so far to the latest request that passed a callback
    const NativeCallback* lastCallback_ = nullptr;
    int requests_ = 0, answers_ = 0;
    std::vector<std::string> requestLog_;
    nlohmann::json opened_ = nlohmann::json::array();
    nlohmann::json lastShare_;
    int shares_ = 0;
    bool pushStarted_ = false;
    std::string pushAppId_;
    std::string toast_;
    engine::Ref<SponsoredVideo> video_;
    engine::Ref<Toast> toastPanel_;
};

} // namespace game
