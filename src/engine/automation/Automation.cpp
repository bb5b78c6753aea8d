/*
 * Gathers live state into one JSON object, one key per registered callback, and finds values in a
 * JSON tree by dotted path. Every snapshot calls the callbacks afresh, and a lookup result points
 * into the tree it was given, so that tree must outlive it.
 */
#include "engine/automation/Automation.h"

#include <charconv>

namespace engine {

nlohmann::json Automation::Snapshot() {
    nlohmann::json out = nlohmann::json::object();
    for (auto& [name, fill] : sections_) out[name] = fill();
    return out;
}

const nlohmann::json* Automation::Lookup(const nlohmann::json& root, const std::string& path) {
    const nlohmann::json* cur = &root;
    size_t start = 0;
    // The <= gives a trailing dot one more pass with an empty segment, so "a." looks for the key
    // "" inside a.
    while (start <= path.size()) {
        size_t dot = path.find('.', start);
        std::string seg = path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        if (cur->is_object()) {
            auto it = cur->find(seg);
            if (it == cur->end()) return nullptr;
            cur = &*it;
        } else if (cur->is_array()) {
            // An index past every array, however many digits it has, is simply not there.
            size_t i = 0;
            auto [end, ec] = std::from_chars(seg.data(), seg.data() + seg.size(), i);
            if (seg.empty() || ec != std::errc() || end != seg.data() + seg.size() || i >= cur->size())
                return nullptr;
            cur = &(*cur)[i];
        } else {
            return nullptr;
        }
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return cur;
}

} // namespace engine
