#include "engine/net/ImageDecode.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstring>

namespace engine {

namespace {

uint32_t Be16(std::string_view b, size_t at) {
    return (static_cast<uint32_t>(static_cast<uint8_t>(b[at])) << 8) | static_cast<uint8_t>(b[at + 1]);
}
uint32_t Be32(std::string_view b, size_t at) { return (Be16(b, at) << 16) | Be16(b, at + 2); }
uint32_t Le16(std::string_view b, size_t at) {
    return static_cast<uint8_t>(b[at]) | (static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 8);
}
int32_t Le32(std::string_view b, size_t at) {
    return static_cast<int32_t>(Le16(b, at) | (Le16(b, at + 2) << 16));
}

bool Fail(std::string* why, const char* text) {
    if (why) *why = text;
    return false;
}

// The first frame header of a JPEG: walk the markers up to a start-of-frame.
bool JpegSize(std::string_view b, ImageHeader& h, std::string* why) {
    size_t at = 2;
    while (at + 4 <= b.size()) {
        if (static_cast<uint8_t>(b[at]) != 0xff) return Fail(why, "a damaged JPEG header");
        uint8_t marker = static_cast<uint8_t>(b[at + 1]);
        if (marker == 0xff) {
            ++at;
            continue;
        }
        if (marker == 0xd8 || marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7)) {
            at += 2;
            continue;
        }
        uint32_t length = Be16(b, at + 2);
        if (length < 2) return Fail(why, "a damaged JPEG header");
        bool frame = marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
        if (frame) {
            if (at + 9 > b.size()) break;
            h.height = static_cast<int>(Be16(b, at + 5));
            h.width = static_cast<int>(Be16(b, at + 7));
            return true;
        }
        at += 2 + length;
    }
    return Fail(why, "a JPEG header cut short");
}

} // namespace

std::optional<ImageHeader> ReadImageHeader(std::string_view b, std::string* why) {
    ImageHeader h;
    if (b.size() >= 24 && std::memcmp(b.data(), "\x89PNG\r\n\x1a\n", 8) == 0 && b.substr(12, 4) == "IHDR") {
        h.kind = "png";
        uint32_t w = Be32(b, 16), hh = Be32(b, 20);
        if (w > 1u << 30 || hh > 1u << 30) {
            Fail(why, "a PNG header with an impossible size");
            return std::nullopt;
        }
        h.width = static_cast<int>(w);
        h.height = static_cast<int>(hh);
        return h;
    }
    if (b.size() >= 3 && static_cast<uint8_t>(b[0]) == 0xff && static_cast<uint8_t>(b[1]) == 0xd8) {
        h.kind = "jpeg";
        if (!JpegSize(b, h, why)) return std::nullopt;
        return h;
    }
    if (b.size() >= 10 && (b.substr(0, 6) == "GIF87a" || b.substr(0, 6) == "GIF89a")) {
        h.kind = "gif";
        h.width = static_cast<int>(Le16(b, 6));
        h.height = static_cast<int>(Le16(b, 8));
        return h;
    }
    if (b.size() >= 26 && b.substr(0, 2) == "BM") {
        h.kind = "bmp";
        int32_t w = Le32(b, 18), hh = Le32(b, 22);
        if (w <= 0 || hh == 0 || hh == INT32_MIN) {
            Fail(why, "a BMP header with an impossible size");
            return std::nullopt;
        }
        h.width = w;
        h.height = hh < 0 ? -hh : hh;
        return h;
    }
    Fail(why, "not a PNG, JPEG, GIF or BMP picture");
    return std::nullopt;
}

std::optional<Image> DecodeImage(std::string_view bytes, int maxSide, std::string* why) {
    std::optional<ImageHeader> h = ReadImageHeader(bytes, why);
    if (!h) return std::nullopt;
    if (h->width <= 0 || h->height <= 0 || h->width > maxSide || h->height > maxSide) {
        if (why)
            *why = std::string("a ") + h->kind + " of " + std::to_string(h->width) + "x" +
                   std::to_string(h->height) + " (at most " + std::to_string(maxSide) + " a side)";
        return std::nullopt;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) {
        Fail(why, "cannot read the bytes");
        return std::nullopt;
    }
    SDL_Surface* s = IMG_Load_RW(rw, 1);
    if (!s) {
        if (why) *why = std::string("the ") + h->kind + " does not decode: " + IMG_GetError();
        return std::nullopt;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(s);
    if (!rgba) {
        Fail(why, "the picture cannot be converted");
        return std::nullopt;
    }
    if (rgba->w != h->width || rgba->h != h->height) {
        SDL_FreeSurface(rgba);
        Fail(why, "the picture's size is not the one its header gave");
        return std::nullopt;
    }
    Image img(rgba->w, rgba->h, Image::Format::RGBA);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(img.At(0, y), static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                    static_cast<size_t>(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return img;
}

} // namespace engine
