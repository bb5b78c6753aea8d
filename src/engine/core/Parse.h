#pragma once
// Numbers typed by people (the command line, automation scripts): the whole text must be the
// number, written plainly (no spaces, no '+', no hex, no inf or nan), and within [lo, hi]. Anything
// else, overflow included, reads as nothing rather than as a wrapped or clamped value.
#include <charconv>
#include <cmath>
#include <concepts>
#include <optional>
#include <string_view>
#include <system_error>

namespace engine {

template <class T>
requires std::integral<T> || std::floating_point<T> std::optional<T> ParseNumber(std::string_view text, T lo,
                                                                                 T hi) {
    if (text.empty()) return std::nullopt;
    T value{};
    const char* end = text.data() + text.size();
    std::from_chars_result r;
    if constexpr (std::floating_point<T>)
        r = std::from_chars(text.data(), end, value,
                            std::chars_format::fixed | std::chars_format::scientific);
    else
        r = std::from_chars(text.data(), end, value);
    if (r.ec != std::errc() || r.ptr != end) return std::nullopt;
    if constexpr (std::floating_point<T>)
        if (!std::isfinite(value)) return std::nullopt;
    if (value < lo || value > hi) return std::nullopt;
    return value;
}

} // namespace engine
