#pragma once
// Launch-time services: fetches the remote configuration document (256 KiB at most, on the
// network worker, handed over at a frame boundary) and gives its members to the
// CrossPromotionController; starts the push service's stand-in with the application id.
//
// Where the address comes from: settings.json's "remote.configUrl", or QUIVER_CONFIG_URL. Headless
// only the environment's address is used, so a test or a bot sends nothing anywhere unless told
// to; --offline sends nothing at all. With an address, the last good document in the cache is
// applied at once and the fetch replaces it when it succeeds; a failed fetch (no answer, a status
// but 200, too large, not a JSON object) changes nothing and logs one line.
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Component.h"
#include "engine/net/Http.h"

namespace game {

inline constexpr size_t kPromoDocumentBytes = 256u << 10;

class ServiceController : public engine::Component {
  public:
    static inline ServiceController* instance = nullptr;

    std::string getURL; // set when made (Awake)

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Fetches `url` and passes the body to `callback` in a later frame ("" on failure, logged).
    void LoadAdsConfig(const std::string& url, std::function<void(const std::string&)> callback);
    // The handler of the launch's document: parses it and hands it to SetUrl.
    void OnConfigText(const std::string& text, const char* source);

    // The address this launch fetches from ("" for none), by the rule above.
    static std::string ConfigAddress();

    std::string state = "idle"; // idle, off (no address), fetching, done, failed
    std::string lastError;
    nlohmann::json Dump() const;
};

} // namespace game
