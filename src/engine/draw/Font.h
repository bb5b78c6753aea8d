#pragma once
// Fonts and text pictures. One font family covers Latin, Cyrillic and Chinese (Noto Sans CJK SC,
// else WenQuanYi Micro Hei), found at Debian's paths, else through fontconfig. Text may carry colour tags:
// "<color=red>…</color>", "<color=green>…</color>", "<color=#rrggbb>…</color>".
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class TextAlign : uint8_t { Left, Center, Right };

struct TextStyle {
    int size = 28; // pixel height of the font
    Color color{1, 1, 1, 1};
    TextAlign align = TextAlign::Left;
    int wrapWidth = 0; // pixels; 0 = one line per '\n'
    bool bold = false;
    int outline = 0; // pixels of dark rim around the glyphs, for text over the stage
    Color outlineColor{0, 0, 0, 0.85f};
    int shadow = 0; // drop shadow offset in pixels
    Color shadowColor{0, 0, 0, 0.45f};
    float lineSpacing = 1.0f;
    bool operator==(const TextStyle&) const = default;
};

struct TextRun {
    std::string text;
    Color color;
};

class Fonts {
  public:
    // Finds the font; false with a message naming the packages to install when there is none.
    static bool Init(std::string& error);
    static void Shutdown();
    static bool ready() { return !path_.empty(); }
    static const std::string& path() { return path_; }
    // A font of this pixel size. Each open face costs megabytes, so at most kMaxOpen stay open:
    // asking for another size re-sizes the least recently used one. The pointer stays valid until
    // kMaxOpen - 1 other sizes have been asked for.
    static TTF_Font* Get(int size, bool bold = false, int outline = 0);
    static constexpr size_t kMaxOpen = 8;
    // Init checks the face it found at this size and keeps it open as the first font.
    static constexpr int kProbeSize = 16;
    static size_t openCount() { return fonts_.size(); }

  private:
    static TTF_Font* Adopt(TTF_Font* f, uint64_t key);
    static uint64_t Key(int size, bool bold, int outline);
    struct Open {
        uint64_t key;
        TTF_Font* font;
        uint64_t lastUse;
    };
    static inline std::string path_;
    static inline int faceIndex_ = 0;
    static inline std::vector<Open> fonts_;
    static inline uint64_t useClock_ = 0;
};

// Asks fontconfig's library (loaded on first use) for a family's file and face; false when it
// is not there or fontconfig answers with another family.
bool FontconfigMatch(const char* family, std::string& path, int& index);

// Splits tagged text into coloured runs; an unknown or unclosed tag is kept as plain text.
std::vector<TextRun> ParseColorTags(std::string_view text, Color base);
// Text without its tags (what a reader sees).
std::string StripColorTags(std::string_view text);

// Renders text into a new RGBA32 surface (the caller frees it); null for empty text or no font.
SDL_Surface* RenderTextSurface(std::string_view text, const TextStyle& style);
// The size the text would take, in pixels.
Vec2 MeasureText(std::string_view text, const TextStyle& style);

} // namespace engine
