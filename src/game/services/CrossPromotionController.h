#pragma once
// The promotion's settings and pictures: what the last configuration document said, and the
// promoted game's icon and banner once downloaded (2 MiB at most each, 2048 x 2048 at most, decoded
// on the network worker). A picture that fails to download is taken from the cache when it is
// there; until one is in, the widgets that would show it stay hidden.
#include <future>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Component.h"
#include "engine/draw/Image.h"
#include "game/services/PromoConfig.h"

namespace game {

inline constexpr size_t kPromoImageBytes = 2u << 20;
inline constexpr int kPromoImageSide = 2048;

class CrossPromotionController : public engine::Component {
  public:
    static inline CrossPromotionController* instance = nullptr;

    bool EnableCrossPromotion = false;
    int EnableVideoOnStart = 0, EnableIconOnMenu = 0, EnableBannerOnSetting = 0;
    std::string videoURL, QuickLink;
    std::shared_ptr<const engine::Image> appIcon, appBanner;
    PromoConfig config;   // every member as last given
    int documents = 0;    // SetUrl calls this launch
    std::string source = "none"; // where the settings in force came from: none, cache, server

    void Awake() override;
    void OnDestroy() override;
    void Update() override; // cached pictures decoded meanwhile

    void SetUrl(const std::string& iconUrl, const std::string& bannerUrl, const std::string& videoUrl,
                const std::string& androidApp, const std::string& iosApp, int startShowVideo, int menuShowIcon,
                int settingShowBanner, int endgameShow, int enableCrossPromotion, const std::string& quickLink);
    void SetUrl(const PromoConfig& c);

    nlohmann::json Dump() const;

  private:
    struct Slot {
        const char* name;
        std::string url;
        std::string state = "none"; // none, downloading, ready, failed
        uint64_t request = 0;
        std::future<std::shared_ptr<engine::Image>> cached;
    };
    void Fetch(Slot& slot, std::shared_ptr<const engine::Image>& into, const std::string& url);
    void FromCache(Slot& slot);
    void Poll(Slot& slot, std::shared_ptr<const engine::Image>& into);

    Slot icon_{"icon"}, banner_{"banner"};
};

} // namespace game
