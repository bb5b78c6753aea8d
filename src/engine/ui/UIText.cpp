#include "engine/ui/UIText.h"

#include <cmath>
#include <cstring>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

// --- the cache ----------------------------------------------------------------------------------

struct TextCacheRegistry {
    static std::vector<std::unique_ptr<TextCache>>& List() {
        // Never destroyed: at exit SDL is gone and nothing may be released through it.
        static auto* list = new std::vector<std::unique_ptr<TextCache>>();
        return *list;
    }
    // Whether the SDL renderer a cache was made for still exists. An offscreen renderer draws into
    // a surface the cache holds a reference to: once the engine's renderer has freed its own
    // reference (it destroys its SDL renderer first), only ours is left. A window renderer is
    // alive while its window still has it.
    static bool Alive(const TextCache& c) {
        if (c.surface_) return c.surface_->refcount > 1;
        // Keeping the window's id instead of its pointer means a destroyed window is looked up as
        // null, not read through a dangling pointer.
        if (c.windowId_) {
            SDL_Window* w = SDL_GetWindowFromID(c.windowId_);
            return w && SDL_GetRenderer(w) == c.renderer_;
        }
        return true;
    }
};

// Finds the cache and sweeps out dead ones in one pass, which is why the loop goes on after a
// match. The list owns caches through pointers, so erasing or adding an element moves no cache,
// and both found and earlier returned references to live caches stay valid.
TextCache& TextCache::For(Renderer& r) {
    auto& list = TextCacheRegistry::List();
    SDL_Renderer* sr = r.sdl();
    TextCache* found = nullptr;
    for (size_t i = 0; i < list.size();) {
        TextCache& c = *list[i];
        if (!TextCacheRegistry::Alive(c)) {
            // Must come before the erase: the destructor does not give back the surface reference.
            c.DropWithoutDestroying();
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (c.renderer_ == sr && c.surface_ == r.surface()) found = &c;
        ++i;
    }
    if (found) return *found;
    std::unique_ptr<TextCache> c(new TextCache());
    c->renderer_ = sr;
    if (SDL_Surface* s = r.surface()) {
        c->surface_ = s;
        // This extra reference is what Alive counts: two or more while the renderer's owner still
        // holds the surface, one when only the cache does. It also keeps the surface's address
        // from being reused, so a match on it cannot be a coincidence.
        ++s->refcount;
    } else if (SDL_Window* w = SDL_RenderGetWindow(sr)) {
        c->windowId_ = SDL_GetWindowID(w);
    }
    list.push_back(std::move(c));
    return *list.back();
}

// Textures are destroyed only where the renderer still lives; those of a dead renderer went with
// it. References from For dangle afterwards.
void TextCache::ReleaseAll() {
    auto& list = TextCacheRegistry::List();
    for (auto& c : list) {
        if (TextCacheRegistry::Alive(*c)) c->Clear();
        c->DropWithoutDestroying();
    }
    list.clear();
}

// Releases neither textures nor the surface reference, so whoever removes a cache from the list
// calls DropWithoutDestroying first.
TextCache::~TextCache() = default;

// Forgets all entries without touching their textures, for use when the renderer has already freed
// them or Clear has just done so.
void TextCache::DropWithoutDestroying() {
    map_.clear();
    entries_.clear();
    free_.clear();
    head_ = tail_ = kNone;
    bytes_ = 0;
    if (surface_) {
        SDL_FreeSurface(surface_); // our reference only
        surface_ = nullptr;
    }
}

void TextCache::Clear() {
    for (Entry& e : entries_)
        if (e.used && e.tex.texture) SDL_DestroyTexture(e.tex.texture);
    Renderer::NoteTextureChange(); // a new text may come at a freed address
    map_.clear();
    entries_.clear();
    free_.clear();
    head_ = tail_ = kNone;
    bytes_ = 0;
}

// A collision costs a wasted comparison and nothing more, because Get compares the full text and
// style before it accepts an entry.
uint64_t TextCache::Hash(std::string_view text, const TextStyle& st) {
    // Whole words at a time: a hit must stay far cheaper than the draw it saves.
    uint64_t h = 0x243f6a8885a308d3ull ^ text.size();
    auto mix = [&h](uint64_t v) {
        h ^= v;
        h *= 0x9e3779b97f4a7c15ull;
        h ^= h >> 29;
    };
    // An 11-byte string mixes one 8-byte word, then its last 3 bytes padded with zeros. The length
    // in the starting value keeps that padding from equating strings that differ in trailing zero
    // bytes.
    size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        uint64_t w;
        std::memcpy(&w, text.data() + i, 8);
        mix(w);
    }
    if (i < text.size()) {
        uint64_t w = 0;
        std::memcpy(&w, text.data() + i, text.size() - i);
        mix(w);
    }
    auto bits = [](float f) {
        uint32_t u;
        std::memcpy(&u, &f, sizeof u);
        return static_cast<uint64_t>(u);
    };
    auto color = [&](const Color& c) {
        mix(bits(c.r) | bits(c.g) << 32);
        mix(bits(c.b) | bits(c.a) << 32);
    };
    // The fields are packed side by side to save mixing rounds: size from bit 0, wrap width from
    // bit 20, alignment from 44 and bold at 48.
    mix(static_cast<uint64_t>(st.size) | static_cast<uint64_t>(st.wrapWidth) << 20 |
        static_cast<uint64_t>(st.align) << 44 | static_cast<uint64_t>(st.bold) << 48);
    mix(static_cast<uint64_t>(st.outline) | static_cast<uint64_t>(st.shadow) << 16 |
        bits(st.lineSpacing) << 32);
    color(st.color);
    if (st.outline) color(st.outlineColor);
    if (st.shadow) color(st.shadowColor);
    return h;
}

// Takes an entry out of the recency list, moving head_ or tail_ when it was at an end. The entry
// must be linked; its map record and texture are left alone.
void TextCache::Unlink(uint32_t i) {
    Entry& e = entries_[i];
    if (e.prev != kNone)
        entries_[e.prev].next = e.next;
    else
        head_ = e.next;
    if (e.next != kNone)
        entries_[e.next].prev = e.prev;
    else
        tail_ = e.prev;
    e.prev = e.next = kNone;
}

// Marks an entry as most recently used. It must not be linked already; in an empty list it becomes
// the tail as well.
void TextCache::PushFront(uint32_t i) {
    Entry& e = entries_[i];
    e.prev = kNone;
    e.next = head_;
    if (head_ != kNone) entries_[head_].prev = i;
    head_ = i;
    if (tail_ == kNone) tail_ = i;
}

void TextCache::Evict(uint32_t i) {
    Entry& e = entries_[i];
    Unlink(i);
    auto range = map_.equal_range(e.hash);
    for (auto it = range.first; it != range.second; ++it)
        if (it->second == i) {
            map_.erase(it);
            break;
        }
    if (e.tex.texture) SDL_DestroyTexture(e.tex.texture);
    Renderer::NoteTextureChange(); // a new text may come at a freed address
    bytes_ -= static_cast<size_t>(e.tex.width) * static_cast<size_t>(e.tex.height) * 4;
    e = Entry{};
    free_.push_back(i);
    ++stats_.evictions;
}

const TextTexture* TextCache::Get(std::string_view text, const TextStyle& style) {
    if (text.empty() || !renderer_) return nullptr;
    uint64_t h = Hash(text, style);
    auto range = map_.equal_range(h);
    for (auto it = range.first; it != range.second; ++it) {
        Entry& e = entries_[it->second];
        if (e.text == text && e.style == style) {
            ++stats_.hits;
            // Drawing the same text repeatedly finds it at the head, where no relinking is needed.
            if (head_ != it->second) {
                Unlink(it->second);
                PushFront(it->second);
            }
            return &e.tex;
        }
    }
    // Failed renders count as misses too, and are not remembered, so the next call tries again.
    ++stats_.misses;
    SDL_Surface* s = RenderTextSurface(text, style);
    if (!s) return nullptr;
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, s);
    TextTexture tex{t, s->w, s->h};
    SDL_FreeSurface(s);
    if (!t) {
        LogError(std::string("cannot make a text texture: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    // Four bytes per pixel: a 200 by 50 picture counts as 40000. Old entries go from the tail
    // until the new one fits both limits. A picture larger than maxBytes empties the cache and is
    // still stored, since the loop stops when nothing is left.
    size_t need = static_cast<size_t>(tex.width) * static_cast<size_t>(tex.height) * 4;
    while (tail_ != kNone && (map_.size() + 1 > maxEntries || bytes_ + need > maxBytes)) Evict(tail_);
    uint32_t i;
    if (!free_.empty()) {
        i = free_.back();
        free_.pop_back();
    } else {
        i = static_cast<uint32_t>(entries_.size());
        entries_.emplace_back();
    }
    // Taken after the slot is chosen, because growing the vector can move its entries. That growth
    // is also why a returned pointer holds only until the next Get.
    Entry& e = entries_[i];
    e.hash = h;
    e.text.assign(text);
    e.style = style;
    e.tex = tex;
    e.used = true;
    map_.emplace(h, i);
    PushFront(i);
    bytes_ += need;
    return &e.tex;
}

// --- the widget ---------------------------------------------------------------------------------

namespace {

// Length of a transformed unit axis, so rotation and mirroring do not affect the scale: c = 0 and
// d = -2 give 2.
float AxisScale(const Affine& m, bool yAxis) {
    return yAxis ? std::sqrt(m.c * m.c + m.d * m.d) : std::sqrt(m.a * m.a + m.b * m.b);
}

// Picture sizes used while a text's size is changing: steps of about 20%, the same for every
// text, so animations reuse the same few font sizes.
int LadderAtLeast(int px) {
    float v = 4;
    while (v < static_cast<float>(px)) v = std::max(v + 1, std::round(v * 1.2f));
    return static_cast<int>(v);
}

constexpr int kSettleFrames = 3;

// Relies on TextAnchor listing left, center, right within each row, top row first: MiddleRight is
// 5, so 5 % 3 = 2 is right and RowOf gives 5 / 3 = 1, the middle.
TextAlign HorizontalOf(TextAnchor a) {
    switch (static_cast<int>(a) % 3) {
    case 0:
        return TextAlign::Left;
    case 1:
        return TextAlign::Center;
    default:
        return TextAlign::Right;
    }
}
int RowOf(TextAnchor a) { return static_cast<int>(a) / 3; } // 0 top, 1 middle, 2 bottom

} // namespace

// Without a parent the current world is used; returns null when there is no world.
UIText* UIText::Create(Transform* parent, std::string name, std::string str, float size, Anchor anchor,
                       Vec2 position, Vec2 rectSize, Color c) {
    World* w = parent ? parent->gameObject()->world() : World::current();
    if (!w) return nullptr;
    GameObject* go = w->CreateObject(std::move(name), parent);
    go->AddComponent<RectTransform>()->Place(anchor, position, rectSize);
    auto* t = go->AddComponent<UIText>();
    t->text = std::move(str);
    t->fontSize = size;
    t->color = c;
    return t;
}

// Remembers the answer for the last text seen, so the search reruns only after the text changes.
// The const_cast lets a const method update that memory.
bool UIText::HasTags() const {
    if (text != tagsText_) {
        auto* self = const_cast<UIText*>(this);
        self->tagsText_ = text;
        self->tags_ = text.find("<color=") != std::string::npos;
    }
    return tags_;
}

// Lengths in canvas units are multiplied by unitsToPixels; passing 1 yields a style for measuring
// in canvas units. Zero wrapUnits means no wrapping.
TextStyle UIText::StyleAt(float pixelSize, float unitsToPixels, float wrapUnits) const {
    TextStyle st;
    st.size = std::max(1, static_cast<int>(std::lround(pixelSize)));
    st.bold = bold;
    st.align = HorizontalOf(alignment);
    st.lineSpacing = lineSpacing;
    // Rounded down so lines stay within the rect, but kept at 1 or more, because 0 would turn
    // wrapping off.
    st.wrapWidth = wrapUnits > 0 ? std::max(1, static_cast<int>(std::floor(wrapUnits * unitsToPixels))) : 0;
    if (outline > 0) {
        // A thin rim never rounds away: 0.1 units at scale 2 still gives 1 pixel, while 1.5 gives
        // 3.
        st.outline = std::max(1, static_cast<int>(std::lround(outline * unitsToPixels)));
        st.outlineColor = outlineColor;
    }
    if (shadow > 0) {
        st.shadow = std::max(1, static_cast<int>(std::lround(shadow * unitsToPixels)));
        st.shadowColor = shadowColor;
    }
    // Untagged text is drawn white and tinted, so its colour can change without a new picture.
    st.color = HasTags() ? color.WithAlpha(1) : Color{1, 1, 1, 1};
    if (!HasTags() && (outline > 0 || shadow > 0)) {
        // A coloured rim would take the text's tint; bake the colour instead when the rim is not black.
        bool darkRims =
            (outline <= 0 || (outlineColor.r == 0 && outlineColor.g == 0 && outlineColor.b == 0)) &&
            (shadow <= 0 || (shadowColor.r == 0 && shadowColor.g == 0 && shadowColor.b == 0));
        if (!darkRims) st.color = color.WithAlpha(1);
    }
    return st;
}

void UIText::UpdateFit(Vec2 rectSize) {
    if (!bestFit) {
        fitResult_ = fontSize;
        return;
    }
    // Measuring is costly, so the last result stands while text, rect and font size are unchanged.
    if (text == fitText_ && rectSize == fitRect_ && fitFrom_ == fontSize) return;
    fitText_ = text;
    fitRect_ = rectSize;
    fitFrom_ = fontSize;
    float size = fontSize;
    bool wrap = horizontalOverflow == HorizontalWrap::Wrap;
    // Measured in canvas units at a few candidate sizes, largest first.
    for (int guard = 0; guard < 24 && size > minSize; ++guard) {
        TextStyle st = StyleAt(size, 1, wrap ? rectSize.x : 0);
        Vec2 m = MeasureText(text, st);
        if (m.x <= rectSize.x + 0.5f && m.y <= rectSize.y + 0.5f) break;
        // Shrinks by the worse overflow: at size 40, a 200 by 50 block in a 100 by 60 rect gives k
        // = 0.5 and next = 20. The 0.95 cap and the size - 1 below guarantee progress when k is
        // near or above 1.
        float k = std::min(m.x > 0 ? rectSize.x / m.x : 1.0f, m.y > 0 ? rectSize.y / m.y : 1.0f);
        float next = std::floor(size * std::min(k, 0.95f));
        size = std::max(minSize, std::min(next, size - 1));
    }
    fitResult_ = std::max(minSize, std::min(size, fontSize));
}

float UIText::shownFontSize() {
    RectTransform* rt = rectTransform();
    UpdateFit(rt ? rt->size() : Vec2{});
    return fitResult_;
}

float UIText::preferredWidth() {
    if (text.empty()) return 0;
    return MeasureText(text, StyleAt(shownFontSize(), 1, 0)).x;
}

float UIText::preferredHeight() {
    if (text.empty()) return 0;
    RectTransform* rt = rectTransform();
    float wrap = horizontalOverflow == HorizontalWrap::Wrap && rt ? rt->size().x : 0;
    return MeasureText(text, StyleAt(shownFontSize(), 1, wrap)).y;
}

void UIText::Draw(UiDrawContext& ctx) {
    RectTransform* rt = rectTransform();
    if (!rt || text.empty()) return;
    Rect r = rt->rect();
    const Affine& m = ctx.toScreen;
    float sy = AxisScale(m, true);
    if (sy < 1e-4f) return;
    float size = shownFontSize();
    int desired = std::max(1, static_cast<int>(std::lround(size * sy)));

    // Which picture size to use this frame (see the header). It settles over one renderer's
    // draws; another drawing the same frame (a share's picture, a test's whole frame) takes the
    // size chosen there, so both pictures are the same.
    const bool drives = driver_ == &ctx.renderer || Time::frameCount > driverFrame_ + 1 || rasterSize_ == 0;
    if (drives) {
        driver_ = &ctx.renderer;
        driverFrame_ = Time::frameCount;
        if (desired == lastDesired_)
            ++settled_;
        else
            settled_ = 0;
        lastDesired_ = desired;
        if (rasterSize_ == 0 || (settled_ >= kSettleFrames && desired != rasterSize_)) {
            rasterSize_ = desired;
        } else if (desired > rasterSize_ || desired * 1.25f < static_cast<float>(rasterSize_)) {
            rasterSize_ = LadderAtLeast(desired);
        }
    }

    float k = static_cast<float>(rasterSize_) / size; // picture pixels per canvas unit
    bool wrap = horizontalOverflow == HorizontalWrap::Wrap;
    TextStyle st = StyleAt(static_cast<float>(rasterSize_), k, wrap ? r.w : 0);
    const TextTexture* tex = TextCache::For(ctx.renderer).Get(text, st);
    if (!tex || !tex->texture) return;

    // The block in canvas units, placed in the rect by the alignment.
    float bw = static_cast<float>(tex->width) / k, bh = static_cast<float>(tex->height) / k;
    TextAlign h = HorizontalOf(alignment);
    float x0 = h == TextAlign::Left ? r.x : h == TextAlign::Center ? r.x + (r.w - bw) * 0.5f : r.x + r.w - bw;
    int row = RowOf(alignment);
    float top = row == 0 ? r.y + r.h : row == 1 ? r.y + (r.h + bh) * 0.5f : r.y + bh;
    // Unit square (image coordinates, y down) -> screen.
    Affine q = m * Affine{bw, 0, 0, -bh, x0, top};
    bool axisAligned = std::fabs(q.b) < 1e-4f && std::fabs(q.c) < 1e-4f && q.a > 0 && q.d > 0;
    if (axisAligned && std::fabs(q.a - static_cast<float>(tex->width)) < 0.5f &&
        std::fabs(q.d - static_cast<float>(tex->height)) < 0.5f) {
        // One texel per pixel on whole pixels: the crisp case.
        q.a = static_cast<float>(tex->width);
        q.d = static_cast<float>(tex->height);
        q.tx = std::round(q.tx);
        q.ty = std::round(q.ty);
    }

    Color c = DrawColor(ctx);
    Color tintColor = st.color == Color{1, 1, 1, 1} ? c : Color{tint().r, tint().g, tint().b, c.a};
    Renderer& R = ctx.renderer;
    bool clip = verticalOverflow == VerticalWrap::Truncate && bh > r.h + 0.5f;
    if (clip) {
        Vec2 a = m.Apply(r.min()), b = m.Apply(r.max());
        SDL_Rect px{static_cast<int>(std::floor(std::min(a.x, b.x))),
                    static_cast<int>(std::floor(std::min(a.y, b.y))), 0, 0};
        px.w = static_cast<int>(std::ceil(std::max(a.x, b.x))) - px.x;
        px.h = static_cast<int>(std::ceil(std::max(a.y, b.y))) - px.y;
        R.PushClipRect(px);
    }
    R.SetTransform(q);
    R.TexturedQuad(tex->texture, {0, 0, 1, 1}, tintColor);
    R.SetTransform(m);
    if (clip) R.PopClipRect();
}

} // namespace engine
