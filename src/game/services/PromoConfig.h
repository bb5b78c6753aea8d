#pragma once
// The remote configuration document: a JSON object of a few promotion members. Read tolerantly: a
// member that is missing, of another type, out of range or oversized counts as absent (an empty
// string or 0), and text that is no JSON object at all gives nothing.
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace game {

struct PromoConfig {
    std::string iconUrl, bannerUrl, videoUrl, androidApp, iosApp;
    int startShowVideo = 0, menuShowIcon = 0, settingShowBanner = 0, endgameShow = 0;
    int enableCrossPromotion = 0;
    std::string quickLink;

    bool operator==(const PromoConfig&) const = default;
};

// Longer strings than this read as absent: no address needs more.
inline constexpr size_t kPromoStringMax = 2048;

std::optional<PromoConfig> ParsePromoConfig(std::string_view text);
// The members again, as a document (what the cache keeps).
std::string PromoConfigText(const PromoConfig& c);

} // namespace game
