/*
 * Moves pixels between tightly packed 8-bit buffers and PNG data, and measures how far two
 * pictures differ. Loading reads the size from the header first, lets SDL2_image decode, then
 * copies the converted rows into an Image. Encoding wraps the Image's own bytes in an SDL surface
 * and lets SDL2_image write through a custom SDL_RWops into a std::string; the member and the free
 * encoder take this same route with separate stream types. SavePng touches the target only once
 * encoding has succeeded. Both comparison functions rest on one per-pixel pass.
 */
#include "engine/draw/Image.h"

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <new>

#include "engine/core/SafeFile.h"

namespace engine {

namespace {

// RGBA32 is SDL's alias for bytes lying in memory as R, G, B, A on either endianness, which is the
// order GetPixel and SetPixel index.
Uint32 SdlFormat(Image::Format f) {
    return f == Image::Format::RGB ? SDL_PIXELFORMAT_RGB24 : SDL_PIXELFORMAT_RGBA32;
}

// A null `error` means the caller does not want the message, so it is dropped.
void SetError(std::string* error, std::string message) {
    if (error) *error = std::move(message);
}

// A growing buffer behind an SDL_RWops, so that a PNG is complete in memory before any file is
// touched.
struct MemorySink {
    // Borrowed. The stream also keeps a pointer to this sink, so neither may move or die before
    // the stream is closed.
    std::string* out;
    size_t pos = 0;
    // Stays set once a write could not be stored, so the encoder can tell even if the library
    // reports success.
    bool failed = false;

    static MemorySink& Of(SDL_RWops* rw) { return *static_cast<MemorySink*>(rw->hidden.unknown.data1); }

    SDL_RWops* Open() {
        SDL_RWops* rw = SDL_AllocRW();
        if (!rw) return nullptr;
        rw->type = SDL_RWOPS_UNKNOWN;
        rw->hidden.unknown.data1 = this;
        rw->size = [](SDL_RWops* c) -> Sint64 { return static_cast<Sint64>(Of(c).out->size()); };
        rw->seek = [](SDL_RWops* c, Sint64 offset, int whence) -> Sint64 {
            MemorySink& s = Of(c);
            Sint64 base = whence == RW_SEEK_SET   ? 0
                          : whence == RW_SEEK_CUR ? static_cast<Sint64>(s.pos)
                                                  : static_cast<Sint64>(s.out->size());
            // Tested before adding, so base + offset cannot overflow. At position 10 a relative
            // seek of -10 lands on 0 and -11 is refused.
            if (offset < -base || offset > INT64_MAX - base) return SDL_SetError("seek out of range");
            // A position past the end is accepted without growing the string; the next write grows
            // it and the gap is filled with zeros.
            s.pos = static_cast<size_t>(base + offset);
            return static_cast<Sint64>(s.pos);
        };
        rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
        rw->write = [](SDL_RWops* c, const void* data, size_t size, size_t num) -> size_t {
            MemorySink& s = Of(c);
            if (size == 0 || num == 0) return 0;
            // Division checks the product and subtraction checks the end position, so neither size
            // * num nor pos + n can wrap round to a small number.
            if (num > SIZE_MAX / size || s.pos > SIZE_MAX - size * num) {
                s.failed = true;
                return 0;
            }
            size_t n = size * num;
            try {
                // Grows only when the write passes the end. With 100 bytes stored and pos at 8, a
                // 4-byte write overwrites in place and the size stays 100.
                if (s.out->size() < s.pos + n) s.out->resize(s.pos + n);
            } catch (const std::bad_alloc&) {
                // A failed allocation becomes a short write plus the flag, so the exception does
                // not travel through C code.
                s.failed = true;
                return 0;
            }
            std::memcpy(s.out->data() + s.pos, data, n);
            s.pos += n;
            // SDL expects the number of items written, not of bytes.
            return num;
        };
        // Frees only the stream object; the sink and its string belong to the caller.
        rw->close = [](SDL_RWops* c) -> int {
            SDL_FreeRW(c);
            return 0;
        };
        return rw;
    }
};

// Adding 0.5 before the cast rounds to nearest: 0.5 gives 127.5 + 0.5 = 128, and 1 gives 255.5,
// cut to 255.
uint8_t ToByte(float v) { return static_cast<uint8_t>(Clamp01(v) * 255.0f + 0.5f); }

// Reads the size from a PNG's header without decoding it, so oversized files are refused up front.
bool PeekPngSize(const std::filesystem::path& path, int& w, int& h, std::string* error) {
    // Opened without blocking and only when it is a regular file: a FIFO is refused, not waited on.
    uintmax_t size = 0;
    int fd = OpenRegularForReading(path, size, error);
    if (fd < 0) return false;
    // Twenty-four bytes reach through the 8-byte signature, the chunk length, the chunk name at
    // offset 12, and the width and height at 16 and 20.
    unsigned char head[24] = {};
    ssize_t got = ::read(fd, head, sizeof head);
    ::close(fd);
    static const unsigned char kSig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (got < 24 || std::memcmp(head, kSig, 8) != 0 || std::memcmp(head + 12, "IHDR", 4) != 0) {
        SetError(error, path.string() + " is not a PNG file");
        return false;
    }
    // PNG stores integers high byte first. Bytes 00 00 05 00 give 5 * 256 = 1280.
    auto be32 = [&](int o) {
        return (uint32_t{head[o]} << 24) | (uint32_t{head[o + 1]} << 16) | (uint32_t{head[o + 2]} << 8) |
               uint32_t{head[o + 3]};
    };
    uint32_t uw = be32(16), uh = be32(20);
    // A value too large for int becomes -1, which LoadPng refuses with its w <= 0 test.
    w = uw > 0x7fffffffu ? -1 : static_cast<int>(uw);
    h = uh > 0x7fffffffu ? -1 : static_cast<int>(uh);
    return true;
}

} // namespace

// Negative sizes become 0. The format's enum value is also its bytes per pixel, so it serves as
// the last factor; the product is taken in size_t to keep it out of int range trouble. The vector
// starts zeroed, so a new image is black, and transparent when RGBA.
Image::Image(int width, int height, Format format)
    : width_(std::max(0, width)), height_(std::max(0, height)), format_(format),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_) * static_cast<size_t>(format)) {}

Color Image::GetPixel(int x, int y) const {
    // At does no bounds checking, so it has to happen here.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    const uint8_t* p = At(x, y);
    float a = format_ == Format::RGBA ? p[3] / 255.0f : 1.0f;
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, a};
}

void Image::SetPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p = At(x, y);
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    if (format_ == Format::RGBA) p[3] = ToByte(c.a);
}

void Image::Fill(Color c) {
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) SetPixel(x, y, c);
}

// With only two formats, a differing one means the source has the other stride: 4 bytes when going
// to RGB, 3 when going to RGBA. Alpha is dropped without blending, and added alpha is opaque.
Image Image::Converted(Format format) const {
    if (format == format_) return *this;
    Image out(width_, height_, format);
    size_t n = static_cast<size_t>(width_) * static_cast<size_t>(height_);
    const uint8_t* s = pixels_.data();
    uint8_t* d = out.pixels_.data();
    for (size_t i = 0; i < n; ++i) {
        if (format == Format::RGB) {
            std::memcpy(d + i * 3, s + i * 4, 3);
        } else {
            std::memcpy(d + i * 4, s + i * 3, 3);
            d[i * 4 + 3] = 255;
        }
    }
    return out;
}

bool Image::EncodePng(std::string& out, std::string* error) const {
    // Cleared before the first check, so a failed call never leaves earlier bytes in `out`.
    out.clear();
    if (empty()) {
        SetError(error, "empty image");
        return false;
    }
    // The surface borrows the pixels, and freeing it leaves them alone. The const_cast is there
    // because SDL takes a non-const pointer.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint8_t*>(pixels_.data()), width_, height_, channels() * 8, pitch(), SdlFormat(format_));
    if (!surface) {
        SetError(error, std::string("cannot wrap image: ") + SDL_GetError());
        return false;
    }
    MemorySink sink{&out};
    SDL_RWops* rw = sink.Open();
    // The final 1 makes SDL2_image close the stream, which runs the close callback above;
    // afterwards `rw` may only be compared with null.
    int rc = rw ? IMG_SavePNG_RW(surface, rw, 1) : -1;
    SDL_FreeSurface(surface);
    if (rc != 0 || sink.failed) {
        SetError(error, std::string("cannot encode PNG: ") + (rw ? IMG_GetError() : SDL_GetError()));
        out.clear();
        return false;
    }
    return true;
}

bool Image::SavePng(const std::filesystem::path& path, std::string* error) const {
    std::string png;
    if (!EncodePng(png, error)) return false;
    return WriteFileAtomic(path, png, error);
}

std::optional<Image> Image::LoadPng(const std::filesystem::path& path, Format format, int maxSide,
                                    std::string* error) {
    int w = 0, h = 0;
    if (!PeekPngSize(path, w, h, error)) return std::nullopt;
    // Runs before IMG_Load, so a huge picture is turned away before memory is spent on its pixels.
    if (w <= 0 || h <= 0 || w > maxSide || h > maxSide) {
        SetError(error, path.string() + " is " + std::to_string(w) + "x" + std::to_string(h) +
                            ", over the limit of " + std::to_string(maxSide));
        return std::nullopt;
    }
    SDL_Surface* loaded = IMG_Load(path.string().c_str());
    if (!loaded) {
        SetError(error, "cannot decode " + path.string() + ": " + IMG_GetError());
        return std::nullopt;
    }
    // Brings any decoded layout, such as a palette, to the 3 or 4 bytes per pixel that Image
    // holds.
    SDL_Surface* conv = SDL_ConvertSurfaceFormat(loaded, SdlFormat(format), 0);
    SDL_FreeSurface(loaded);
    if (!conv) {
        SetError(error, "cannot convert " + path.string() + ": " + SDL_GetError());
        return std::nullopt;
    }
    Image img(conv->w, conv->h, format);
    const auto* src = static_cast<const uint8_t*>(conv->pixels);
    // Surface rows may be padded while Image rows are not, so each row is copied alone: 5 RGB
    // pixels take 15 bytes here but can take 16 in the surface.
    for (int y = 0; y < conv->h; ++y)
        std::memcpy(img.At(0, y), src + static_cast<ptrdiff_t>(y) * conv->pitch,
                    static_cast<size_t>(img.pitch()));
    SDL_FreeSurface(conv);
    return img;
}

namespace {

// A write-only SDL stream over a std::string that grows as SDL2_image writes.
struct MemoryStream {
    std::string* bytes;
    size_t pos = 0;
};

Sint64 MemorySize(SDL_RWops* rw) {
    return static_cast<Sint64>(static_cast<MemoryStream*>(rw->hidden.unknown.data1)->bytes->size());
}

Sint64 MemorySeek(SDL_RWops* rw, Sint64 offset, int whence) {
    auto* m = static_cast<MemoryStream*>(rw->hidden.unknown.data1);
    Sint64 base = whence == RW_SEEK_SET   ? 0
                  : whence == RW_SEEK_CUR ? static_cast<Sint64>(m->pos)
                                          : static_cast<Sint64>(m->bytes->size());
    if (base + offset < 0) return SDL_SetError("seek before the start of a memory stream");
    m->pos = static_cast<size_t>(base + offset);
    return static_cast<Sint64>(m->pos);
}

size_t MemoryRead(SDL_RWops*, void*, size_t, size_t) { return 0; }

size_t MemoryWrite(SDL_RWops* rw, const void* data, size_t size, size_t count) {
    auto* m = static_cast<MemoryStream*>(rw->hidden.unknown.data1);
    size_t n = size * count;
    if (m->pos + n > m->bytes->size()) m->bytes->resize(m->pos + n);
    std::memcpy(m->bytes->data() + m->pos, data, n);
    m->pos += n;
    return count;
}

// Does nothing because the encoder below owns the stream object and frees it itself.
int MemoryClose(SDL_RWops*) { return 0; }

} // namespace

bool EncodePng(const Image& image, std::string& out, std::string* error) {
    out.clear();
    if (image.empty()) {
        SetError(error, "empty image");
        return false;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint8_t*>(image.pixels().data()), image.width(), image.height(), image.channels() * 8,
        image.pitch(), SdlFormat(image.format()));
    // A null `rw` stands for either failure, which is why the surface is tested again before it is
    // freed.
    SDL_RWops* rw = surface ? SDL_AllocRW() : nullptr;
    if (!rw) {
        SetError(error, std::string("cannot prepare the PNG: ") + SDL_GetError());
        if (surface) SDL_FreeSurface(surface);
        return false;
    }
    MemoryStream stream{&out};
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &stream;
    rw->size = MemorySize;
    rw->seek = MemorySeek;
    rw->read = MemoryRead;
    rw->write = MemoryWrite;
    rw->close = MemoryClose;
    // The final 0 leaves the stream open, so SDL_FreeRW follows. `stream` is a local and has to
    // outlive this call.
    int rc = IMG_SavePNG_RW(surface, rw, 0);
    SDL_FreeRW(rw);
    SDL_FreeSurface(surface);
    if (rc != 0) {
        SetError(error, std::string("cannot encode the PNG: ") + IMG_GetError());
        out.clear();
        return false;
    }
    return true;
}

ImageDiff CompareImages(const Image& a, const Image& b, int tolerance) {
    ImageDiff d;
    if (a.width() != b.width() || a.height() != b.height()) {
        d.sizeMismatch = true;
        return d;
    }
    int ca = a.channels(), cb = b.channels();
    // When one image is RGB and the other RGBA, only the three colour channels count.
    int compare = std::min(ca, cb);
    d.pixels = static_cast<int64_t>(a.width()) * a.height();
    for (int y = 0; y < a.height(); ++y) {
        const uint8_t* pa = a.At(0, y);
        const uint8_t* pb = b.At(0, y);
        for (int x = 0; x < a.width(); ++x, pa += ca, pb += cb) {
            int worst = 0;
            for (int k = 0; k < compare; ++k) worst = std::max(worst, std::abs(int{pa[k]} - int{pb[k]}));
            // Updated before the tolerance test, so the largest delta includes differences that
            // are tolerated.
            d.maxChannelDelta = std::max(d.maxChannelDelta, worst);
            // A pixel counts once however many channels are off: deltas 1, 3, 0 with tolerance 2
            // give worst = 3 and add one.
            if (worst > tolerance) {
                // The scan goes row by row, so the first hit is the topmost, then leftmost.
                if (d.differing == 0) {
                    d.firstX = x;
                    d.firstY = y;
                }
                ++d.differing;
            }
        }
    }
    return d;
}

bool ImagesMatch(const Image& a, const Image& b, int tolerance, double allowedFraction, std::string* why) {
    ImageDiff d = CompareImages(a, b, tolerance);
    if (d.sizeMismatch) {
        SetError(why, "sizes differ: " + std::to_string(a.width()) + "x" + std::to_string(a.height()) +
                          " vs " + std::to_string(b.width()) + "x" + std::to_string(b.height()));
        return false;
    }
    // For 1280x720, or 921600 pixels, an allowed fraction of 0.001 lets 921 differ. Two empty
    // images have fraction 0.
    if (d.fraction() <= allowedFraction) return true;
    char buf[200];
    std::snprintf(buf, sizeof buf,
                  "%lld of %lld pixels (%.3f%%) differ by more than %d, max delta %d, first at (%d,%d)",
                  static_cast<long long>(d.differing), static_cast<long long>(d.pixels), d.fraction() * 100,
                  tolerance, d.maxChannelDelta, d.firstX, d.firstY);
    SetError(why, buf);
    return false;
}

} // namespace engine
