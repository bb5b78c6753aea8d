#pragma once
// Strict readers for authored JSON: every field is checked for presence, type and range, and every
// failure is a ContentError that names the file, the entry and the field. (The tolerant readers for
// documents fetched from outside are elsewhere; authored content must be right or start-up stops.)
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"
#include "game/content/ContentError.h"

namespace game {

// Reads and parses a whole content file. A missing or unreadable file, or text that is not JSON,
// throws a ContentError naming the file (and the place where parsing stopped).
nlohmann::json ReadJsonFile(const std::string& path);
nlohmann::json ParseJsonText(std::string_view text, const std::string& file);

// "a string", "an integer", ... for messages about a value of the wrong kind.
std::string DescribeJsonType(const nlohmann::json& value);

// The fields of one JSON object that belongs to a named entry of a file. Nested objects are read
// through Object(), whose errors name the field by its dotted path ("arrow.gravity").
class JsonFields {
  public:
    // Throws when `value` is not an object. `path` is the dotted path of this object inside the
    // entry; empty for the entry itself.
    JsonFields(const nlohmann::json& value, std::string file, std::string entry, std::string path = {});

    bool Has(std::string_view key) const;

    // Required fields. Ranges are inclusive.
    int Int(std::string_view key) const;
    int Int(std::string_view key, int lo, int hi) const;
    float Float(std::string_view key) const;
    float Float(std::string_view key, float lo, float hi) const;
    float Positive(std::string_view key) const;              // > 0
    float NonNegative(std::string_view key) const;           // >= 0
    float Positive(std::string_view key, float hi) const;    // > 0 and <= hi
    float NonNegative(std::string_view key, float hi) const; // >= 0 and <= hi
    bool Bool(std::string_view key) const;
    std::string String(std::string_view key) const;  // must not be empty
    engine::Color Color(std::string_view key) const; // "#RRGGBB" or "#RRGGBBAA"
    JsonFields Object(std::string_view key) const;
    const nlohmann::json& Array(std::string_view key) const;

    // Optional fields: absent (or null) gives the fallback; present but wrong still throws.
    int IntOr(std::string_view key, int fallback) const;
    float FloatOr(std::string_view key, float fallback) const;
    bool BoolOr(std::string_view key, bool fallback) const;
    std::string StringOr(std::string_view key, std::string fallback) const;

    // A field not in `known` is most likely a misspelt one, so it is refused rather than ignored.
    void AllowOnly(std::span<const std::string_view> known) const;
    void AllowOnly(std::initializer_list<std::string_view> known) const {
        AllowOnly(std::span<const std::string_view>(known.begin(), known.size()));
    }

    [[noreturn]] void Fail(std::string_view key, const std::string& problem) const;

    const std::string& file() const { return file_; }
    const std::string& entry() const { return entry_; }
    // The dotted name of `key` inside the entry.
    std::string FieldName(std::string_view key) const;
    const nlohmann::json& json() const { return *value_; }

  private:
    const nlohmann::json& Required(std::string_view key) const;
    const nlohmann::json* Optional(std::string_view key) const;
    int ToInt(std::string_view key, const nlohmann::json& v) const;
    float ToFloat(std::string_view key, const nlohmann::json& v) const;
    bool ToBool(std::string_view key, const nlohmann::json& v) const;
    std::string ToString(std::string_view key, const nlohmann::json& v) const;

    const nlohmann::json* value_;
    std::string file_, entry_, path_;
};

// Formats a number for messages without trailing zeros (3, 2.5, 0.125).
std::string FormatNumber(double v);

// No length, time, speed or force of the game comes near this; a number past it (1e30) is a typing
// slip, and would overflow the sums made from it. Readers without a range of their own refuse it.
inline constexpr double kLargestContentNumber = 1e6;

} // namespace game
