/*
 * Fetches the remote configuration at launch and feeds it to the cross promotion. Awake claims the
 * single instance and picks the address, then Start calls LoadAdsConfig. That applies a cached
 * copy first and sends the request, whose worker step checks and caches the new body before the
 * done handler passes it on. Both sources end in OnConfigText, which parses the text and calls
 * SetUrl; state and lastError record the progress for Dump.
 */
#include "game/services/ServiceController.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/services/CrossPromotionController.h"
#include "game/services/DesktopNative.h"
#include "game/services/PromoCache.h"
#include "game/services/PromoConfig.h"
#include "game/services/ServiceSettings.h"

namespace game {

std::string ServiceController::ConfigAddress() {
    if (DesktopNative::config.offline) return "";
    bool fromEnvironment = false;
    std::string url = ServiceSettings::Get().ConfigUrl(&fromEnvironment);
    // An address found only in the settings file is dropped when there is no window, so a headless
    // run ends up with "" and LoadAdsConfig sets the state to "off".
    if (!fromEnvironment && !DesktopNative::config.window) return "";
    return url;
}

void ServiceController::Awake() {
    if (instance && instance != this) {
        engine::Destroy(gameObject());
        return;
    }
    instance = this;
    getURL = ConfigAddress();
}

void ServiceController::OnDestroy() {
    // A duplicate destroyed by Awake also comes through here; the comparison keeps it from
    // clearing the first controller's pointer.
    if (instance == this) instance = nullptr;
}

void ServiceController::Start() {
    engine::Time::targetFrameRate = 60;
    LoadAdsConfig(getURL, [this](const std::string& text) { OnConfigText(text, "server"); });
    // The push service: nothing on the desktop but the note that it was started with the id.
    if (DesktopNative* n = DesktopNative::Current()) n->StartPush(ServiceSettings::Get().PushAppId());
}

void ServiceController::LoadAdsConfig(const std::string& url, std::function<void(const std::string&)> callback) {
    if (url.empty()) {
        state = "off";
        engine::LogInfo(DesktopNative::config.offline ? "remote configuration: offline, nothing fetched"
                                                      : "remote configuration: no address, nothing fetched");
        return;
    }
    // The last good document serves while the new one comes.
    if (std::optional<std::string> cached = promocache::Read(promocache::DocumentPath(), kPromoDocumentBytes)) {
        if (ParsePromoConfig(*cached))
            OnConfigText(*cached, "cache");
        else
            engine::LogWarning("remote configuration: the cached document is damaged; ignored");
    }
    state = "fetching";
    engine::HttpRequest req;
    req.url = url;
    req.limits.maxBytes = kPromoDocumentBytes;
    std::filesystem::path cachePath = promocache::DocumentPath();
    // The worker step captures the path by value and not this, so it touches no member of the
    // component.
    req.onWorker = [cachePath](engine::HttpResult& r) {
        // Only a document that reads is kept for the next launch.
        if (!ParsePromoConfig(r.body)) {
            // Clearing ok here sends the done handler down its failure branch, and returning
            // before the write keeps the previous cached document.
            r.ok = false;
            r.error = "the answer is not a JSON object";
            return;
        }
        promocache::Write(cachePath, r.body, nullptr);
    };
    req.done = [this, cb = std::move(callback)](engine::HttpResult& r) {
        if (!r.ok) {
            state = "failed";
            lastError = r.error;
            engine::LogWarning("remote configuration from " + r.host + " failed: " + r.error +
                               "; the promotion stays as it was");
            return;
        }
        state = "done";
        lastError.clear();
        cb(r.body);
    };
    world()->Service<engine::HttpClient>().Get(std::move(req));
}

void ServiceController::OnConfigText(const std::string& text, const char* source) {
    if (text.empty()) return;
    std::optional<PromoConfig> c = ParsePromoConfig(text);
    if (!c) return; // the fetch already turned it into a failure; a broken cache was logged
    if (CrossPromotionController* cp = CrossPromotionController::instance) {
        cp->source = source;
        cp->SetUrl(*c);
    }
}

nlohmann::json ServiceController::Dump() const {
    return nlohmann::json{{"state", state},
                          {"configHost", engine::HostOf(getURL)},
                          {"offline", DesktopNative::config.offline},
                          {"error", lastError}};
}

} // namespace game
