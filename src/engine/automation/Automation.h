#pragma once
// What the automation script's `dump` and `expect` see: named sections of live state, each filled
// by whoever owns that state (the game registers its singletons here).
#include <functional>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

class Automation {
  public:
    using Section = std::function<nlohmann::json()>;
    static void SetSection(const std::string& name, Section section) { sections_[name] = std::move(section); }
    static void RemoveSection(const std::string& name) { sections_.erase(name); }
    static nlohmann::json Snapshot(); // every section, by name
    // "a.b.c" into the snapshot; arrays take numeric segments. Null when absent.
    static const nlohmann::json* Lookup(const nlohmann::json& root, const std::string& path);

  private:
    static inline std::map<std::string, Section> sections_;
};

} // namespace engine
