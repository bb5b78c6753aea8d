#pragma once
// A plain RGB or RGBA pixel image in memory (rows top to bottom, 8 bits per channel), with PNG
// files through SDL2_image, and the tolerant comparison that reference-image tests use.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Image {
  public:
    enum class Format : uint8_t { RGB = 3, RGBA = 4 };

    Image() = default;
    Image(int width, int height, Format format = Format::RGB);

    int width() const { return width_; }
    int height() const { return height_; }
    Format format() const { return format_; }
    int channels() const { return static_cast<int>(format_); }
    bool empty() const { return width_ == 0 || height_ == 0; }
    std::vector<uint8_t>& pixels() { return pixels_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    int pitch() const { return width_ * channels(); }

    uint8_t* At(int x, int y) { return pixels_.data() + (static_cast<size_t>(y) * width_ + x) * channels(); }
    const uint8_t* At(int x, int y) const {
        return pixels_.data() + (static_cast<size_t>(y) * width_ + x) * channels();
    }
    // Colour at a pixel (alpha 1 for RGB); out-of-range reads return transparent black.
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color c);
    void Fill(Color c);

    Image Converted(Format format) const;

    // The whole PNG file in memory.
    bool EncodePng(std::string& out, std::string* error = nullptr) const;
    // Encoded first, then written through WriteFileAtomic: a full disk or a target that is not a
    // regular file is an error, and the target is never left half written.
    bool SavePng(const std::filesystem::path& path, std::string* error = nullptr) const;
    // Decoded by SDL2_image; refuses images larger than maxSide on either side.
    static std::optional<Image> LoadPng(const std::filesystem::path& path, Format format = Format::RGB,
                                        int maxSide = 8192, std::string* error = nullptr);

  private:
    int width_ = 0, height_ = 0;
    Format format_ = Format::RGB;
    std::vector<uint8_t> pixels_;
};

// The image as PNG bytes in memory (SDL2_image writing onto a growing memory stream), for callers
// that write the file themselves. False with a reason in `error` on failure.
bool EncodePng(const Image& image, std::string& out, std::string* error = nullptr);

struct ImageDiff {
    bool sizeMismatch = false;
    int64_t pixels = 0;           // compared pixels
    int64_t differing = 0;        // pixels with some channel off by more than the tolerance
    int maxChannelDelta = 0;      // largest channel difference seen anywhere
    int firstX = -1, firstY = -1; // first differing pixel, for messages
    double fraction() const {
        return pixels > 0 ? static_cast<double>(differing) / static_cast<double>(pixels) : 0;
    }
};

// Compares colour channels (alpha too when both images have it).
ImageDiff CompareImages(const Image& a, const Image& b, int channelTolerance);
// True when sizes match and at most `allowedFraction` of the pixels differ by more than the tolerance;
// otherwise `why` says how they differ.
bool ImagesMatch(const Image& a, const Image& b, int channelTolerance, double allowedFraction,
                 std::string* why = nullptr);

} // namespace engine
