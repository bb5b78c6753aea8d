// Saved int lists as another program may have left them: whatever the text, decoding never
// faults, and a list it accepts is the JSON array of those integers and survives its encoding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/prefs/Prefs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto list = engine::DecodeIntList(text);
    if (!list) return 0;
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_array() || j.size() != list->size()) std::abort();
    for (size_t i = 0; i < list->size(); ++i)
        if (!j[i].is_number_integer() || j[i].get<int64_t>() != (*list)[i]) std::abort();
    if (engine::DecodeIntList(engine::EncodeIntList(*list)) != list) std::abort();
    return 0;
}
