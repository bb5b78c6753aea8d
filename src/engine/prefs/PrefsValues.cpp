// How values travel in the file, and how a value held in another form is read.
#include <charconv>
#include <cmath>
#include <limits>

#include "engine/prefs/PrefsDb.h"

namespace engine {
namespace prefs_detail {

namespace {

std::string_view Trimmed(std::string_view t) {
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!t.empty() && space(t.front())) t.remove_prefix(1);
    while (!t.empty() && space(t.back())) t.remove_suffix(1);
    return t;
}

} // namespace

// What another tool may have written for an integer: "1", " -5 ", or a one-element list "[1]".
std::optional<int64_t> IntFromText(std::string_view text) {
    std::string_view t = Trimmed(text);
    int64_t v = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (!t.empty() && ec == std::errc() && end == t.data() + t.size()) return v;
    if (auto list = DecodeIntList(std::string(t)); list && list->size() == 1) return (*list)[0];
    return std::nullopt;
}

// A real with no fraction (1.0) means the integer.
std::optional<int64_t> IntFromReal(double d) {
    if (!std::isfinite(d) || std::trunc(d) != d || std::fabs(d) > 1e18) return std::nullopt;
    return static_cast<int64_t>(d);
}

std::optional<double> NumberFromText(std::string_view text) {
    std::string_view t = Trimmed(text);
    double d = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), d);
    if (t.empty() || ec != std::errc() || end != t.data() + t.size() || !std::isfinite(d))
        return std::nullopt;
    return d;
}

bool FitsInt32(int64_t v) {
    return v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max();
}

bool FitsFloat(double d) { return !std::isfinite(d) || std::fabs(d) <= std::numeric_limits<float>::max(); }

// Stores a float as the shortest decimal that reads back as the same float, so that other tools
// show 0.1 rather than 0.100000001490116.
double StoredDouble(float f) {
    if (!std::isfinite(f)) return f;
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f);
    double d = 0;
    // The largest floats keep their exact value: their shortest decimal (3.4028235e38) lies past the
    // float range, where the reader rightly refuses it.
    if (ec != std::errc() || std::from_chars(buf, end, d).ec != std::errc() || static_cast<float>(d) != f ||
        std::fabs(d) > std::numeric_limits<float>::max())
        return f;
    return d;
}

void AppendIntList(std::string& out, const std::vector<int32_t>& list) {
    out += '[';
    char buf[16];
    for (size_t i = 0; i < list.size(); ++i) {
        if (i) out += ',';
        out.append(buf, std::to_chars(buf, buf + sizeof buf, list[i]).ptr);
    }
    out += ']';
}

std::optional<int32_t> AsInt(const Prefs::Value& v) {
    std::optional<int64_t> i;
    if (const float* f = std::get_if<float>(&v))
        i = IntFromReal(*f);
    else if (const std::string* t = std::get_if<std::string>(&v))
        i = IntFromText(*t);
    else if (const auto* l = std::get_if<std::vector<int32_t>>(&v); l && l->size() == 1)
        i = (*l)[0];
    if (!i || !FitsInt32(*i)) return std::nullopt;
    return static_cast<int32_t>(*i);
}

std::optional<float> AsFloat(const Prefs::Value& v) {
    if (const int32_t* i = std::get_if<int32_t>(&v)) return static_cast<float>(*i);
    if (const std::string* t = std::get_if<std::string>(&v))
        if (auto d = NumberFromText(*t); d && FitsFloat(*d)) return static_cast<float>(*d);
    return std::nullopt;
}

} // namespace prefs_detail

using namespace prefs_detail;

// --- int lists -----------------------------------------------------------------------------------

std::string EncodeIntList(const std::vector<int32_t>& list) {
    std::string out;
    AppendIntList(out, list);
    return out;
}

std::optional<std::vector<int32_t>> DecodeIntList(const std::string& text) {
    const char* p = text.data();
    const char* end = p + text.size();
    auto skipSpace = [&] {
        while (p < end && (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r')) ++p;
    };
    auto digit = [&](const char* at) { return at < end && *at >= '0' && *at <= '9'; };

    std::vector<int32_t> out;
    skipSpace();
    if (p == end || *p != '[') return std::nullopt;
    ++p;
    skipSpace();
    if (p < end && *p == ']') {
        ++p;
    } else {
        for (;;) {
            // A JSON integer: -?(0|[1-9][0-9]*) with no fraction or exponent.
            const char* start = p;
            if (p < end && *p == '-') ++p;
            if (!digit(p) || (*p == '0' && digit(p + 1))) return std::nullopt;
            int32_t v = 0;
            auto [next, ec] = std::from_chars(start, end, v);
            if (ec != std::errc()) return std::nullopt; // out of range
            p = next;
            if (p < end && (*p == '.' || *p == 'e' || *p == 'E')) return std::nullopt;
            out.push_back(v);
            skipSpace();
            if (p < end && *p == ',') {
                ++p;
                skipSpace();
            } else if (p < end && *p == ']') {
                ++p;
                break;
            } else {
                return std::nullopt;
            }
        }
    }
    skipSpace();
    if (p != end) return std::nullopt;
    return out;
}

} // namespace engine
