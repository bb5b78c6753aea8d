/*
 * Takes the bridge's requests by method name, acts on them and sends results back through a queue.
 * Call logs a request and picks its action; RequestVideo turns the mode into a series of answers
 * or hands the callback to the sponsored video. Answer puts each result in queue_, and Update
 * later moves the due ones out for Deliver, which notes them and runs the callback. mutex_ guards
 * queue_ alone, so the counters, logs and panels belong to the main thread.
 */
#include "game/services/DesktopNative.h"

#include "engine/automation/Automation.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/services/SponsoredVideo.h"
#include "game/services/Toast.h"
#include "game/services/WebPages.h"

namespace game {

std::optional<AdsMode> ParseAdsMode(std::string_view word) {
    if (word == "video") return AdsMode::Video;
    if (word == "instant") return AdsMode::Instant;
    if (word == "decline") return AdsMode::Decline;
    if (word == "error") return AdsMode::Error;
    return std::nullopt;
}

const char* AdsModeName(AdsMode mode) {
    switch (mode) {
    case AdsMode::Video:
        return "video";
    case AdsMode::Instant:
        return "instant";
    case AdsMode::Decline:
        return "decline";
    case AdsMode::Error:
        return "error";
    }
    return "?";
}

// Copies the mode, so a later change to config leaves this world's part as it was. The
// constructing thread is taken as the main one and Answer compares against it, so build this on
// the thread that runs Update.
DesktopNative::DesktopNative(engine::World& world)
    : mode(config.ads), world_(world), mainThread_(std::this_thread::get_id()) {}

DesktopNative::~DesktopNative() = default;

DesktopNative* DesktopNative::Current() {
    engine::World* w = engine::World::current();
    return w ? &w->Service<DesktopNative>() : nullptr;
}

void DesktopNative::Call(std::string_view method, const std::shared_ptr<NativeCallback>& callback) {
    lastRequest_ = std::string(method);
    // Counts on past the log's limit: after 250 requests it reads 250 while the log holds the last
    // 200.
    ++requests_;
    // The order of requests, for the dump (the newest kept when a long run asks for many).
    if (requestLog_.size() >= 200) requestLog_.erase(requestLog_.begin());
    requestLog_.push_back(lastRequest_);
    // A request without a callback leaves the previous answers in place for the dump. The raw
    // pointer is only compared in Deliver, never dereferenced.
    if (callback) {
        lastCallback_ = callback.get();
        lastAnswers_.clear();
    }
    engine::LogInfo("native request: " + lastRequest_);
    auto answer = [&](AdState s) {
        if (callback) Answer(static_cast<int>(s), callback);
    };
    if (method == "showVideo") {
        RequestVideo(callback);
    } else if (method == "showInter" || method == "showInterVideo") {
        answer(mode == AdsMode::Error ? AdState::ERROR : AdState::CLOSE);
    } else if (method == "showBanner") {
        banner_ = true; // nothing to show on the desktop, and nothing to answer
    } else if (method == "hideBanner") {
        banner_ = false;
    } else if (method == "hideInter") {
        // nothing is ever left on screen
    } else if (method == "showPrivacy") {
        OpenWebPage(WebPage::Privacy);
    } else if (method == "jumpLeisureSubject") {
        OpenWebPage(WebPage::MoreGames);
    } else {
        engine::LogWarning("native request: no method " + lastRequest_);
    }
}

void DesktopNative::RequestVideo(const std::shared_ptr<NativeCallback>& callback) {
    auto answer = [&](AdState s) {
        if (callback) Answer(static_cast<int>(s), callback);
    };
    switch (mode) {
    // Asked for on the main thread, these three share one due frame, so a single Update delivers
    // them in this order.
    case AdsMode::Instant:
        answer(AdState::SHOW);
        answer(AdState::SUCC);
        answer(AdState::CLOSE);
        return;
    case AdsMode::Decline:
        answer(AdState::SHOW);
        answer(AdState::CLOSE);
        return;
    case AdsMode::Error:
        answer(AdState::ERROR);
        return;
    case AdsMode::Video:
        break;
    }
    if (videoShowing()) {
        engine::LogWarning("native: a video is already playing; the new request fails");
        answer(AdState::ERROR);
        return;
    }
    // Made when there is none yet and kept for later videos, so the canvas is fitted once, at
    // creation.
    if (!video_) {
        video_ = SponsoredVideo::Create(world_);
        if (fitCanvas) fitCanvas(*video_->gameObject());
    }
    video_->Play(callback);
}

// Called on the main thread in frame 120, the answer is due in 121. From another thread the due
// frame is 0, which has already passed, and frameCount is not read there.
void DesktopNative::Answer(int code, std::shared_ptr<NativeCallback> callback) {
    if (!callback) return;
    // On the main thread the answer waits for the next frame; from elsewhere, for the next hand-over.
    int64_t due = std::this_thread::get_id() == mainThread_ ? engine::Time::frameCount + 1 : 0;
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back({code, std::move(callback), due});
}

// Takes answers from the front and stops at the first that is not due, which keeps them in posting
// order. With due frames 121 and 0 queued in frame 120 nothing goes out, as the second waits
// behind the first; in frame 121 both do. The batch is delivered after the lock is released,
// because a callback may reach Answer, which takes the same non-recursive mutex.
void DesktopNative::Update(float) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (queue_.empty()) return;
        size_t n = 0;
        while (n < queue_.size() && queue_[n].dueFrame <= engine::Time::frameCount) ++n;
        if (n == 0) return;
        batch_.assign(std::make_move_iterator(queue_.begin()),
                      std::make_move_iterator(queue_.begin() + static_cast<std::ptrdiff_t>(n)));
        queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(n));
    }
    // Answers that callbacks cause now join the queue for a later frame.
    for (const Pending& p : batch_) Deliver(p);
    batch_.clear();
}

// Notes the answer before running the callback: onResult may start a new request, and Call would
// then reset lastAnswers_ and lastCallback_ while this answer belongs to the old one. The callback
// is not null here, as Answer drops null ones.
void DesktopNative::Deliver(const Pending& p) {
    ++answers_;
    lastAnswer_ = std::to_string(p.code) + " (" + AdStateName(p.code) + ")";
    if (p.callback.get() == lastCallback_) {
        if (!lastAnswers_.empty()) lastAnswers_ += ' ';
        lastAnswers_ += AdStateName(p.code);
    }
    p.callback->onResult(p.code);
}

// Takes the lock, so it must not be called with mutex_ held. Answers already moved to batch_ are
// not counted.
size_t DesktopNative::pending() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return queue_.size();
}

bool DesktopNative::videoShowing() const { return video_ && video_->playing(); }

void DesktopNative::NoteOpened(nlohmann::json entry) {
    if (opened_.size() >= 20) opened_.erase(opened_.begin());
    opened_.push_back(std::move(entry));
}

void DesktopNative::StartPush(const std::string& appId) {
    pushStarted_ = true;
    pushAppId_ = appId;
    engine::LogInfo(appId.empty() ? "push service: started with no application id" : "push service: started");
}

void DesktopNative::NoteShare(nlohmann::json entry) {
    ++shares_;
    lastShare_ = std::move(entry);
}

void DesktopNative::ShowToast(const std::string& text) {
    toast_ = text;
    engine::LogInfo("toast: " + text);
    if (!toastPanel_) {
        toastPanel_ = Toast::Create(world_);
        if (fitCanvas) fitCanvas(*toastPanel_->gameObject());
    }
    toastPanel_->Show(text);
}

nlohmann::json DesktopNative::Dump() const {
    nlohmann::json j = nlohmann::json::object();
    j["mode"] = AdsModeName(mode);
    j["lastRequest"] = lastRequest_;
    j["lastAnswer"] = lastAnswer_;
    j["lastAnswers"] = lastAnswers_;
    j["requests"] = requestLog_;
    j["requestCount"] = requests_;
    j["answers"] = answers_;
    j["pending"] = pending();
    j["videoShowing"] = videoShowing();
    j["banner"] = banner_;
    j["opened"] = opened_;
    j["shares"] = shares_;
    j["lastShare"] = lastShare_;
    j["push"] = {{"started", pushStarted_}, {"appId", pushAppId_}};
    j["toast"] = toastPanel_ && toastPanel_->showing() ? toast_ : std::string();
    return j;
}

void DesktopNative::RegisterDump() {
    // Looks up the world at each dump, so the section follows a change of world. With no world or
    // no native part it reports the configured mode and empty values.
    engine::Automation::SetSection("native", [] {
        engine::World* w = engine::World::current();
        DesktopNative* n = w ? w->FindService<DesktopNative>() : nullptr;
        if (n) return n->Dump();
        return nlohmann::json{{"mode", AdsModeName(config.ads)},
                              {"lastRequest", ""},
                              {"lastAnswer", ""},
                              {"pending", 0},
                              {"requests", nlohmann::json::array()},
                              {"opened", nlohmann::json::array()}};
    });
}

} // namespace game
