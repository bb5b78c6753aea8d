/*
 * Turns authored JSON text into checked C++ values and raises a ContentError with the file, entry
 * and dotted field when something is wrong. Text goes through ParseJsonText to become a document,
 * and a JsonFields wraps one object of it. The public readers fetch a value through Required or
 * Optional, convert it in one of the To functions and then apply their own range, so type errors
 * are reported before range errors. A JsonFields keeps a pointer into the document, not a copy, so
 * the document must outlive it and the readers made by Object().
 */
#include "game/content/JsonRead.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>
#include <vector>

#include "engine/core/SafeFile.h"

namespace game {

// Six significant digits hide the noise of a float widened to double: 0.1f prints as 0.1. A large
// value turns to exponent form, so 1000000 prints as 1e+06.
std::string FormatNumber(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.6g", v);
    return buf;
}

// The parser stores whole numbers as unsigned or, when negative, as signed; both read as "an
// integer" because the author wrote no such difference.
std::string DescribeJsonType(const nlohmann::json& value) {
    switch (value.type()) {
    case nlohmann::json::value_t::null:
        return "null";
    case nlohmann::json::value_t::object:
        return "an object";
    case nlohmann::json::value_t::array:
        return "an array";
    case nlohmann::json::value_t::string:
        return "a string";
    case nlohmann::json::value_t::boolean:
        return "a boolean";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
        return "an integer";
    case nlohmann::json::value_t::number_float:
        return "a number with a fraction";
    default:
        return "an unsupported value";
    }
}

nlohmann::json ParseJsonText(std::string_view text, const std::string& file) {
    // A key written twice in one object would silently keep only its last value: refuse it.
    std::vector<std::set<std::string>> keys;
    // Keeps the first repeated key only. The throw waits until the whole text has parsed, so
    // malformed JSON further down is reported ahead of a repeated key.
    std::string twice;
    // The stack holds one set of keys for each object still open, so a key counts as repeated only
    // within its own object: {"a":{"a":1}} passes and {"a":1,"a":2} does not.
    auto check = [&](int, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
        using E = nlohmann::json::parse_event_t;
        if (event == E::object_start) keys.emplace_back();
        if (event == E::object_end && !keys.empty()) keys.pop_back();
        if (event == E::key && !keys.empty() && !keys.back().insert(parsed.get<std::string>()).second &&
            twice.empty())
            twice = parsed.get<std::string>();
        // Returning false here would make the parser drop the value from the document.
        return true;
    };
    try {
        nlohmann::json doc = nlohmann::json::parse(text.begin(), text.end(), check);
        if (!twice.empty())
            throw ContentError(file, "", "", "the key \"" + twice + "\" appears twice in one object");
        return doc;
    } catch (const nlohmann::json::parse_error& e) {
        // The library's own text names the line and column; keep it, it is what the author needs.
        throw ContentError(file, "", "", std::string("malformed JSON: ") + e.what());
    }
}

nlohmann::json ReadJsonFile(const std::string& path) {
    // Checked to be a regular file first, without blocking: a FIFO put there stops start-up
    // instead of hanging it.
    constexpr uintmax_t kMaxContentBytes = 16u << 20;
    std::string text, error;
    // The size limit passed along is 16 << 20 = 16,777,216 bytes. Whatever makes the read fail,
    // its error text ends up in the ContentError.
    if (!engine::ReadRegularFile(path, text, kMaxContentBytes, &error))
        throw ContentError(path, "", "", "cannot open the file: " + error);
    return ParseJsonText(text, path);
}

JsonFields::JsonFields(const nlohmann::json& value, std::string file, std::string entry, std::string path)
    : value_(&value), file_(std::move(file)), entry_(std::move(entry)), path_(std::move(path)) {
    // The parameters have been moved from by now, so the message must be built from the members.
    if (!value.is_object()) {
        throw ContentError(file_, entry_, path_, "must be an object, not " + DescribeJsonType(value));
    }
}

std::string JsonFields::FieldName(std::string_view key) const {
    if (path_.empty()) return std::string(key);
    return path_ + "." + std::string(key);
}

void JsonFields::Fail(std::string_view key, const std::string& problem) const {
    throw ContentError(file_, entry_, FieldName(key), problem);
}

bool JsonFields::Has(std::string_view key) const { return Optional(key) != nullptr; }

// The pointer leads into the document itself. Null counts as absent, which is what makes Has()
// false and the Or readers return their fallback for it.
const nlohmann::json* JsonFields::Optional(std::string_view key) const {
    auto it = value_->find(key);
    if (it == value_->end() || it->is_null()) return nullptr;
    return &*it;
}

const nlohmann::json& JsonFields::Required(std::string_view key) const {
    auto it = value_->find(key);
    if (it == value_->end()) Fail(key, "is missing");
    if (it->is_null()) Fail(key, "is null");
    return *it;
}

// Unsigned must be tested first, because is_number_integer() is true for unsigned values as well:
// 18446744073709551615 read as int64 would become -1 and pass the range test below. A number
// written 5.0 is stored as a float and is refused, although its value is whole.
int JsonFields::ToInt(std::string_view key, const nlohmann::json& v) const {
    if (v.is_number_unsigned()) {
        auto u = v.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) Fail(key, "is too large");
        return static_cast<int>(u);
    }
    if (v.is_number_integer()) {
        auto i = v.get<std::int64_t>();
        if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max())
            Fail(key, "is too large");
        return static_cast<int>(i);
    }
    if (v.is_number_float()) Fail(key, "must be a whole number, got " + FormatNumber(v.get<double>()));
    // Fail never returns, so this path needs no return value.
    Fail(key, "must be an integer, not " + DescribeJsonType(v));
}

// Whole numbers are accepted too, so 3 and 3.0 read the same.
float JsonFields::ToFloat(std::string_view key, const nlohmann::json& v) const {
    if (!v.is_number()) Fail(key, "must be a number, not " + DescribeJsonType(v));
    double d = v.get<double>();
    // Tested while still a double, because converting a double beyond the range of float is
    // undefined behaviour.
    if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) Fail(key, "is out of the range of a number");
    // The limit itself passes, and the sign does not matter: 1e6 is accepted, -2e6 is refused. The
    // ranged readers come through here as well, so giving them a bound above 1e6 does not admit
    // larger values.
    if (std::fabs(d) > kLargestContentNumber)
        Fail(key,
             "is " + FormatNumber(d) + ", past any sane value (" + FormatNumber(kLargestContentNumber) + ")");
    return static_cast<float>(d);
}

bool JsonFields::ToBool(std::string_view key, const nlohmann::json& v) const {
    // 0 and 1 are refused on purpose: a flag written as a number is usually a field mixed up.
    if (!v.is_boolean()) Fail(key, "must be true or false, not " + DescribeJsonType(v));
    return v.get<bool>();
}

// An empty string passes here; only String() refuses it, so StringOr() can return an empty text
// that the file really holds.
std::string JsonFields::ToString(std::string_view key, const nlohmann::json& v) const {
    if (!v.is_string()) Fail(key, "must be a string, not " + DescribeJsonType(v));
    return v.get<std::string>();
}

int JsonFields::Int(std::string_view key) const { return ToInt(key, Required(key)); }

int JsonFields::Int(std::string_view key, int lo, int hi) const {
    int v = Int(key);
    if (v < lo || v > hi) {
        Fail(key, "must be between " + std::to_string(lo) + " and " + std::to_string(hi) + ", got " +
                      std::to_string(v));
    }
    return v;
}

float JsonFields::Float(std::string_view key) const { return ToFloat(key, Required(key)); }

float JsonFields::Float(std::string_view key, float lo, float hi) const {
    float v = Float(key);
    // Both sides are floats by now, so a value equal to a bound passes: 0.1 in the file against a
    // lo of 0.1f. Compared as a double, 0.1 would fall just below that bound.
    if (v < lo || v > hi) {
        Fail(key,
             "must be between " + FormatNumber(lo) + " and " + FormatNumber(hi) + ", got " + FormatNumber(v));
    }
    return v;
}

float JsonFields::Positive(std::string_view key) const {
    float v = Float(key);
    // The test runs on the narrowed float, so a tiny positive number such as 1e-60, which becomes
    // 0 as a float, is refused too.
    if (!(v > 0)) Fail(key, "must be greater than 0, got " + FormatNumber(v));
    return v;
}

float JsonFields::NonNegative(std::string_view key) const {
    float v = Float(key);
    if (v < 0) Fail(key, "must not be negative, got " + FormatNumber(v));
    return v;
}

float JsonFields::Positive(std::string_view key, float hi) const {
    float v = Positive(key);
    if (v > hi) Fail(key, "must be at most " + FormatNumber(hi) + ", got " + FormatNumber(v));
    return v;
}

float JsonFields::NonNegative(std::string_view key, float hi) const {
    float v = NonNegative(key);
    if (v > hi) Fail(key, "must be at most " + FormatNumber(hi) + ", got " + FormatNumber(v));
    return v;
}

bool JsonFields::Bool(std::string_view key) const { return ToBool(key, Required(key)); }

std::string JsonFields::String(std::string_view key) const {
    std::string s = ToString(key, Required(key));
    if (s.empty()) Fail(key, "must not be empty");
    return s;
}

// Gathers the digits four bits at a time; eight digits fill the 32 bits exactly. "#FF8000" gives
// 0xFF8000 as it stands. "#FF800080" gives 0xFF800080, which splits into the colour 0xFF8000 and
// an alpha of 0x80 / 255, about 0.5.
engine::Color JsonFields::Color(std::string_view key) const {
    std::string s = ToString(key, Required(key));
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#';
    std::uint32_t bits = 0;
    for (std::size_t i = 1; ok && i < s.size(); ++i) {
        int h = hex(s[i]);
        ok = h >= 0;
        // A bad digit adds 0 instead of the bits of -1; the loop then stops because ok is false.
        bits = (bits << 4) | static_cast<std::uint32_t>(h < 0 ? 0 : h);
    }
    if (!ok) Fail(key, "must be a colour written #RRGGBB or #RRGGBBAA, got \"" + s + "\"");
    if (s.size() == 7) return engine::Color::Rgb(bits);
    return engine::Color::Rgb(bits >> 8, static_cast<float>(bits & 0xff) / 255.0f);
}

// The child keeps the file and entry and takes the longer path, so errors in nested objects still
// name the full field.
JsonFields JsonFields::Object(std::string_view key) const {
    return JsonFields(Required(key), file_, entry_, FieldName(key));
}

// Only the array itself is checked. Its length and the type of its elements are left to the
// caller.
const nlohmann::json& JsonFields::Array(std::string_view key) const {
    const nlohmann::json& v = Required(key);
    if (!v.is_array()) Fail(key, "must be an array, not " + DescribeJsonType(v));
    return v;
}

int JsonFields::IntOr(std::string_view key, int fallback) const {
    const nlohmann::json* v = Optional(key);
    return v ? ToInt(key, *v) : fallback;
}

float JsonFields::FloatOr(std::string_view key, float fallback) const {
    const nlohmann::json* v = Optional(key);
    return v ? ToFloat(key, *v) : fallback;
}

bool JsonFields::BoolOr(std::string_view key, bool fallback) const {
    const nlohmann::json* v = Optional(key);
    return v ? ToBool(key, *v) : fallback;
}

std::string JsonFields::StringOr(std::string_view key, std::string fallback) const {
    const nlohmann::json* v = Optional(key);
    return v ? ToString(key, *v) : fallback;
}

// Refuses extra fields only. A known field that is absent passes here and is caught by the reader
// that requires it.
void JsonFields::AllowOnly(std::span<const std::string_view> known) const {
    for (auto it = value_->begin(); it != value_->end(); ++it) {
        bool found = false;
        for (std::string_view k : known) found = found || k == it.key();
        if (!found) Fail(it.key(), "is not a known field");
    }
}

} // namespace game
