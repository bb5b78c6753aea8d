// The remote configuration document as a server may send it: whatever the bytes, reading never
// faults; a document that reads keeps every member through the cache's form, and each member is
// either what the document held (of the right type) or absent.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "game/services/PromoConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto c = game::ParsePromoConfig(text);
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (c.has_value() != (!j.is_discarded() && j.is_object())) std::abort();
    if (!c) return 0;
    if (game::ParsePromoConfig(game::PromoConfigText(*c)) != c) std::abort();
    for (const char* key : {"iconUrl", "bannerUrl", "videoUrl", "quickLink"}) {
        auto it = j.find(key);
        bool text = it != j.end() && it->is_string() && it->get_ref<const std::string&>().size() <= game::kPromoStringMax;
        const std::string& got = std::string(key) == "iconUrl" ? c->iconUrl
                                 : std::string(key) == "bannerUrl" ? c->bannerUrl
                                 : std::string(key) == "videoUrl" ? c->videoUrl
                                                                  : c->quickLink;
        if (text ? got != it->get<std::string>() : !got.empty()) std::abort();
    }
    if (c->enableCrossPromotion != 0 && j.value("enableCrossPromotion", nlohmann::json()).is_null()) std::abort();
    return 0;
}
