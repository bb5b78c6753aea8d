#pragma once
// Interface text, drawn from pictures of whole strings that Font.h renders and a per-renderer cache
// keeps as textures.
//
// Sharpness: a text is rendered at the pixel size it covers on the screen (font size times the
// canvas scale times the element's scale), so it lands on the pixel grid one texel per pixel.
// While that size keeps changing (a text scaling in), the last picture is stretched and a new one
// is made only when the stretch passes ±20% or the size holds still, so animations cost a handful
// of renders rather than one per frame.
//
// Colour: a text without colour tags is rendered white and tinted at draw time, so colour and
// opacity changes (fades, flashes) reuse the same picture; tagged text bakes its colours in and
// takes only the opacity as a tint.
#include <SDL.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/draw/Font.h"
#include "engine/ui/Canvas.h"

namespace engine {

// The picture of one string in one style, as a texture of the renderer it was made for.
struct TextTexture {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0; // pixels
};

// Textures of rendered strings for one SDL renderer, least recently used dropped first.
class TextCache {
  public:
    struct Stats {
        uint64_t hits = 0, misses = 0, evictions = 0;
    };

    // The cache of the renderer's current SDL renderer. SDL gives no notice when a renderer is
    // destroyed (its textures go with it), so caches of dead renderers are noticed and dropped here.
    static TextCache& For(Renderer& r);
    // Drops every cache (textures of live renderers are destroyed first).
    static void ReleaseAll();

    // The texture for `text` in `style`, rendering it on a miss; null for empty text or no font.
    // A hit allocates nothing. The result stays valid until the next Get on this cache.
    const TextTexture* Get(std::string_view text, const TextStyle& style);
    void Clear();

    size_t maxEntries = 512;
    size_t maxBytes = 48u << 20;
    size_t entryCount() const { return map_.size(); }
    size_t bytes() const { return bytes_; }
    const Stats& stats() const { return stats_; }

    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

  private:
    struct Entry {
        uint64_t hash = 0;
        std::string text;
        TextStyle style;
        TextTexture tex;
        uint32_t prev = kNone, next = kNone;
        bool used = false;
    };
    static constexpr uint32_t kNone = UINT32_MAX;

    TextCache() = default;
    static uint64_t Hash(std::string_view text, const TextStyle& style);
    void Unlink(uint32_t i);
    void PushFront(uint32_t i);
    void Evict(uint32_t i);
    void DropWithoutDestroying();

    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr; // offscreen target we hold a reference to (see For)
    uint32_t windowId_ = 0;
    std::unordered_multimap<uint64_t, uint32_t> map_;
    std::vector<Entry> entries_;
    std::vector<uint32_t> free_;
    uint32_t head_ = kNone, tail_ = kNone;
    size_t bytes_ = 0;
    Stats stats_;
    friend struct TextCacheRegistry;
};

// Horizontal and vertical placement of the text block inside the rect.
enum class TextAnchor : uint8_t {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};
enum class HorizontalWrap : uint8_t { Wrap, Overflow };
enum class VerticalWrap : uint8_t { Truncate, Overflow }; // Truncate: clipped to the rect

class UIText : public Graphic {
  public:
    UIText() { raycastTarget = false; } // labels let touches reach their button or the stage

    std::string text;    // UTF-8, may carry <color=...> tags
    float fontSize = 28; // canvas units
    bool bold = false;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    HorizontalWrap horizontalOverflow = HorizontalWrap::Wrap;
    VerticalWrap verticalOverflow = VerticalWrap::Overflow;
    float lineSpacing = 1;
    // Shrinks the font (down to minSize) until the text fits the rect.
    bool bestFit = false;
    float minSize = 10;
    float outline = 0; // canvas units of dark rim
    Color outlineColor{0, 0, 0, 0.85f};
    float shadow = 0; // canvas units of drop-shadow offset
    Color shadowColor{0, 0, 0, 0.45f};

    // Width and height the text would take unwrapped / wrapped in the rect, in canvas units.
    float preferredWidth();
    float preferredHeight();
    // The font size drawn after best fit.
    float shownFontSize();

    static UIText* Create(Transform* parent, std::string name, std::string text, float fontSize,
                          Anchor anchor, Vec2 position, Vec2 size, Color color = {1, 1, 1, 1});

    void Draw(UiDrawContext& ctx) override;

  private:
    TextStyle StyleAt(float pixelSize, float unitsToPixels, float wrapUnits) const;
    bool HasTags() const;
    void UpdateFit(Vec2 rectSize);

    int rasterSize_ = 0;  // pixel size of the picture in use
    int lastDesired_ = 0; // pixel size wanted at the last draw
    int settled_ = 0;     // draws since the wanted size last changed
    const Renderer* driver_ = nullptr; // whose draws settle the size
    int64_t driverFrame_ = -2;         // the frame of its last draw
    // Best fit, recomputed when its inputs change.
    std::string fitText_;
    Vec2 fitRect_{};
    float fitFrom_ = -1, fitResult_ = 0;
    std::string tagsText_;
    bool tags_ = false;
};

} // namespace engine
