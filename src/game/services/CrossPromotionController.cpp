/*
 * Keeps the promotion settings in force and brings in the icon and banner they name. SetUrl stores
 * a document and calls Fetch for both pictures; a download is decoded on the network worker and
 * handed over in the request's done callback. When that fails, FromCache starts a background
 * decode of the saved file, and Update polls for its result. Each picture has a Slot whose state
 * tells Fetch whether work is already under way.
 */
#include "game/services/CrossPromotionController.h"

#include <chrono>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/net/Http.h"
#include "engine/net/ImageDecode.h"
#include "game/services/PromoCache.h"

namespace game {

namespace {

// Runs on its own thread, so it takes the path by value and touches no controller member. Null
// stands both for a file that could not be read and for one that could not be decoded; the second
// kind is also deleted.
std::shared_ptr<engine::Image> DecodeCached(std::filesystem::path path) {
    std::optional<std::string> bytes = promocache::Read(path, kPromoImageBytes);
    if (!bytes) return nullptr;
    std::optional<engine::Image> img = engine::DecodeImage(*bytes, kPromoImageSide);
    if (!img) {
        promocache::Remove(path); // damaged: the next good download replaces it
        return nullptr;
    }
    return std::make_shared<engine::Image>(std::move(*img));
}

} // namespace

void CrossPromotionController::Awake() {
    if (instance && instance != this) {
        engine::Destroy(gameObject());
        return;
    }
    instance = this;
    ticksWhilePaused = true;
}

void CrossPromotionController::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void CrossPromotionController::SetUrl(const PromoConfig& c) {
    SetUrl(c.iconUrl, c.bannerUrl, c.videoUrl, c.androidApp, c.iosApp, c.startShowVideo, c.menuShowIcon,
           c.settingShowBanner, c.endgameShow, c.enableCrossPromotion, c.quickLink);
}

void CrossPromotionController::SetUrl(const std::string& iconUrl, const std::string& bannerUrl,
                                      const std::string& videoUrl, const std::string& androidApp,
                                      const std::string& iosApp, int startShowVideo, int menuShowIcon,
                                      int settingShowBanner, int endgameShow, int enableCrossPromotion,
                                      const std::string& quickLink) {
    // The values are matched to PromoConfig's members by position, so reordering that struct would
    // silently swap neighbouring strings or flags.
    config = {iconUrl,        bannerUrl,   videoUrl,          androidApp,  iosApp,
              startShowVideo, menuShowIcon, settingShowBanner, endgameShow, enableCrossPromotion,
              quickLink};
    // CrossPromotionManager reads a count above zero as a sign that settings have arrived.
    ++documents;
    EnableVideoOnStart = startShowVideo;
    EnableIconOnMenu = menuShowIcon;
    EnableBannerOnSetting = settingShowBanner;
    videoURL = videoUrl;
    QuickLink = quickLink;
    Fetch(icon_, appIcon, iconUrl);
    Fetch(banner_, appBanner, bannerUrl);
    // Exactly 1 turns the promotion on; 0, 2 or a negative number leaves it off.
    EnableCrossPromotion = enableCrossPromotion == 1;
}

// Starts a download unless the same address is already loaded or on its way. If a document repeats
// an icon address, a "ready" or "downloading" slot is left alone, while a "failed" one is tried
// again. A new address cancels the running request and drops the old picture, so it is not shown
// beside the new settings.
void CrossPromotionController::Fetch(Slot& slot, std::shared_ptr<const engine::Image>& into, const std::string& url) {
    if (slot.url == url && slot.state != "failed" && slot.state != "none") return; // already in or coming
    engine::HttpClient& http = world()->Service<engine::HttpClient>();
    if (slot.request) http.Cancel(slot.request);
    slot.request = 0;
    slot.url = url;
    into.reset();
    if (url.empty()) {
        slot.state = "none";
        return;
    }
    slot.state = "downloading";
    engine::HttpRequest req;
    req.url = url;
    req.limits.maxBytes = kPromoImageBytes;
    std::filesystem::path cachePath = promocache::PathFor(url, "img");
    // Decoding here keeps it off the main thread. Clearing `ok` for a body that is no picture
    // makes `done` treat it as a failed download and turn to the cache.
    req.onWorker = [cachePath](engine::HttpResult& r) {
        std::string why;
        std::optional<engine::Image> img = engine::DecodeImage(r.body, kPromoImageSide, &why);
        if (!img) {
            r.ok = false;
            r.error = why;
            return;
        }
        // Written after the decode succeeded, so a bad download cannot overwrite a good cached
        // picture.
        promocache::Write(cachePath, r.body, nullptr); // a cache that cannot be written costs a download
        r.body.clear();
        r.payload = std::make_shared<engine::Image>(std::move(*img));
    };
    Slot* s = &slot;
    auto* target = &into;
    req.done = [this, s, target](engine::HttpResult& r) {
        // Cleared first, so a later Fetch does not try to cancel a request that has finished.
        s->request = 0;
        if (r.ok) {
            *target = std::static_pointer_cast<engine::Image>(r.payload);
            s->state = "ready";
            return;
        }
        engine::LogWarning(std::string("promotion ") + s->name + " from " + r.host + ": " + r.error);
        FromCache(*s);
    };
    slot.request = http.Get(std::move(req));
}

// While the file is being decoded the state stays "downloading", which stops a repeated document
// from starting a second download.
void CrossPromotionController::FromCache(Slot& slot) {
    std::filesystem::path path = promocache::PathFor(slot.url, "img");
    std::error_code ec;
    if (path.empty() || !std::filesystem::exists(path, ec)) {
        slot.state = "failed";
        return;
    }
    // The future has to be kept: one returned by std::async and discarded would block right here
    // until the decode ended.
    slot.cached = std::async(std::launch::async, DecodeCached, path);
}

void CrossPromotionController::Poll(Slot& slot, std::shared_ptr<const engine::Image>& into) {
    // A wait of zero seconds asks without holding up the frame. After `get` the future is no
    // longer valid, so later polls return at the first test.
    if (!slot.cached.valid() || slot.cached.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    std::shared_ptr<engine::Image> img = slot.cached.get();
    if (img) {
        into = std::move(img);
        slot.state = "ready";
    } else {
        engine::LogWarning(std::string("promotion ") + slot.name + ": the cached picture is damaged; ignored");
        slot.state = "failed";
    }
}

void CrossPromotionController::Update() {
    Poll(icon_, appIcon);
    Poll(banner_, appBanner);
}

// Reports hosts instead of full addresses, and a size of 0 x 0 for a picture that is not in.
nlohmann::json CrossPromotionController::Dump() const {
    auto picture = [](const Slot& s, const std::shared_ptr<const engine::Image>& img) {
        nlohmann::json j{{"state", s.state}, {"host", engine::HostOf(s.url)}};
        j["width"] = img ? img->width() : 0;
        j["height"] = img ? img->height() : 0;
        return j;
    };
    return nlohmann::json{{"EnableCrossPromotion", EnableCrossPromotion},
                          {"EnableVideoOnStart", EnableVideoOnStart},
                          {"EnableIconOnMenu", EnableIconOnMenu},
                          {"EnableBannerOnSetting", EnableBannerOnSetting},
                          {"endgameShow", config.endgameShow},
                          {"videoHost", engine::HostOf(videoURL)},
                          {"quickLinkHost", engine::HostOf(QuickLink)},
                          {"documents", documents},
                          {"source", source},
                          {"appIcon", picture(icon_, appIcon)},
                          {"appBanner", picture(banner_, appBanner)}};
}

} // namespace game
