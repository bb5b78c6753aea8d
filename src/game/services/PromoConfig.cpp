/*
 * Turns the promotion's JSON document into a PromoConfig and back. ParsePromoConfig reads the
 * fields through Text and Integer, which fall back to an empty string or 0, so a bad field does
 * not reject the document; text that is not a JSON object does.
 */
#include "game/services/PromoConfig.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

namespace game {

namespace {

// An overlong string is dropped whole, not cut, since a shortened address would be a different
// one.
std::string Text(const nlohmann::json& doc, const char* key) {
    auto it = doc.find(key);
    if (it == doc.end() || !it->is_string()) return "";
    const std::string& s = it->get_ref<const std::string&>();
    return s.size() <= kPromoStringMax ? s : "";
}

int Integer(const nlohmann::json& doc, const char* key) {
    auto it = doc.find(key);
    if (it == doc.end()) return 0;
    constexpr int64_t lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    // Tested first because is_number_integer is also true for unsigned values:
    // 18446744073709551615 read as int64_t would become -1 and pass the range check.
    if (it->is_number_unsigned()) {
        uint64_t v = it->get<uint64_t>();
        return v <= static_cast<uint64_t>(hi) ? static_cast<int>(v) : 0;
    }
    if (it->is_number_integer()) {
        int64_t v = it->get<int64_t>();
        return v >= lo && v <= hi ? static_cast<int>(v) : 0;
    }
    // The range is checked before the cast, as converting a double outside int's range is
    // undefined.
    if (it->is_number_float()) {
        // 1.0 is a 1; 1.5, 1e300 and the like are no integers.
        double v = it->get<double>();
        if (std::isfinite(v) && v == std::floor(v) && v >= static_cast<double>(lo) && v <= static_cast<double>(hi))
            return static_cast<int>(v);
    }
    return 0;
}

} // namespace

std::optional<PromoConfig> ParsePromoConfig(std::string_view text) {
    // The last argument turns exceptions off, so malformed text comes back as a discarded value.
    nlohmann::json doc = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return std::nullopt;
    PromoConfig c;
    c.iconUrl = Text(doc, "iconUrl");
    c.bannerUrl = Text(doc, "bannerUrl");
    c.videoUrl = Text(doc, "videoUrl");
    c.androidApp = Text(doc, "androidApp");
    c.iosApp = Text(doc, "iosApp");
    c.startShowVideo = Integer(doc, "startShowVideo");
    c.menuShowIcon = Integer(doc, "menuShowIcon");
    c.settingShowBanner = Integer(doc, "settingShowBanner");
    c.endgameShow = Integer(doc, "endgameShow");
    c.enableCrossPromotion = Integer(doc, "enableCrossPromotion");
    c.quickLink = Text(doc, "quickLink");
    return c;
}

// nlohmann::json sorts object keys, so the output is alphabetical whatever the order here.
// ParsePromoConfig reads it back to the same values as long as each string is within
// kPromoStringMax.
std::string PromoConfigText(const PromoConfig& c) {
    nlohmann::json j{{"iconUrl", c.iconUrl},
                     {"bannerUrl", c.bannerUrl},
                     {"videoUrl", c.videoUrl},
                     {"androidApp", c.androidApp},
                     {"iosApp", c.iosApp},
                     {"startShowVideo", c.startShowVideo},
                     {"menuShowIcon", c.menuShowIcon},
                     {"settingShowBanner", c.settingShowBanner},
                     {"endgameShow", c.endgameShow},
                     {"enableCrossPromotion", c.enableCrossPromotion},
                     {"quickLink", c.quickLink}};
    return j.dump(2) + "\n";
}

} // namespace game
