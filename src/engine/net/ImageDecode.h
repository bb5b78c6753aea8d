#pragma once
// Pictures that arrive as bytes (downloads, cache files): the size is read from the header first,
// so a small file claiming a huge picture is refused before any pixel is allocated; only then does
// SDL2_image decode it, from memory. PNG, JPEG, GIF and BMP are taken.
#include <optional>
#include <string>
#include <string_view>

#include "engine/draw/Image.h"

namespace engine {

struct ImageHeader {
    const char* kind = ""; // "png", "jpeg", "gif", "bmp"
    int width = 0, height = 0;
};

// The header's size, or nothing (with a reason) for a format not taken or a header cut short.
std::optional<ImageHeader> ReadImageHeader(std::string_view bytes, std::string* why = nullptr);

// RGBA pixels; nothing, with a reason, when the header says a side passes maxSide, or the bytes
// do not decode to the size the header gave.
std::optional<Image> DecodeImage(std::string_view bytes, int maxSide, std::string* why = nullptr);

} // namespace engine
