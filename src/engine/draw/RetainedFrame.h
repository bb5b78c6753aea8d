#pragma once
// A frame kept as the list of what was drawn (each shape's triangles, or a textured quad, with its
// clip), so the next frame can be compared with it: the regions where the two lists differ are
// the only pixels that can differ, and a frame equal to the last one changes none.
#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "engine/draw/DrawList.h"

namespace engine {

struct RetainedItem {
    int firstVertex = 0, vertexCount = 0;
    int firstIndex = 0, indexCount = 0; // into the frame's indices (none for a textured quad)
    SDL_Texture* texture = nullptr;     // a quad of four vertices from firstVertex
    SDL_Rect clip{};
    SDL_Rect box{}; // the pixels it can touch (within clip); empty when none
    uint64_t hash = 0;
    uint64_t key = 0; // what it was made from (ShapeKey), 0 when not known
};

// A digest of everything a shape's triangles are made from (kind, transform, fringe, clip, its
// arguments): equal keys make equal triangles, so an unchanged shape is copied from the last
// frame instead of being tessellated and hashed again.
class ShapeKey {
  public:
    explicit ShapeKey(uint32_t kind) { Word(kind); }
    ShapeKey& Word(uint32_t v) {
        h_ = (h_ ^ v) * 0x9e3779b97f4a7c15ull;
        h_ ^= h_ >> 29;
        return *this;
    }
    ShapeKey& Add(float f) {
        uint32_t b;
        std::memcpy(&b, &f, sizeof b);
        return Word(b);
    }
    ShapeKey& Add(int v) { return Word(static_cast<uint32_t>(v)); }
    ShapeKey& Add(bool v) { return Word(v ? 1u : 0u); }
    ShapeKey& Add(Vec2 v) { return Add(v.x).Add(v.y); }
    ShapeKey& Add(const Color& c) { return Add(c.r).Add(c.g).Add(c.b).Add(c.a); }
    ShapeKey& Add(const Affine& m) { return Add(m.a).Add(m.b).Add(m.c).Add(m.d).Add(m.tx).Add(m.ty); }
    ShapeKey& Add(const SDL_Rect& r) { return Add(r.x).Add(r.y).Add(r.w).Add(r.h); }
    template <class T> ShapeKey& Add(std::span<const T> items) {
        Word(static_cast<uint32_t>(items.size()));
        for (const T& t : items) Add(t);
        return *this;
    }
    uint64_t value() const { return h_ | 1; } // never 0 (0 is "not known")

  private:
    uint64_t h_ = 0xcbf29ce484222325ull;
};

struct RetainedFrame {
    DrawList list; // every item's vertices and indices, in drawing order
    std::vector<RetainedItem> items;
    SDL_Color clear{0, 0, 0, 255};
    bool cleared = false;
    int width = 0, height = 0;

    void Reset() {
        list.Clear();
        items.clear();
        cleared = false;
        indexed_ = false;
        openVertex_ = openIndex_ = 0;
    }
    // Closes the vertices and indices added since the last item as one item.
    void CloseItem(const SDL_Rect& clip, SDL_Texture* texture = nullptr, uint64_t key = 0);
    // Appends the item `last` made from `key`, if it has one (true), as CloseItem would have made it.
    bool Reuse(const RetainedFrame& last, uint64_t key, const SDL_Rect& clip);
    // Makes this frame's keys findable by the next frame's Reuse.
    void IndexKeys();

  private:
    int openVertex_ = 0, openIndex_ = 0;
    std::vector<uint64_t> slotKeys_; // open addressing, a power of two long
    std::vector<int> slotItems_;
    bool indexed_ = false;
};

// Where two frames differ, as rectangles on a grid of kTile-pixel tiles (each damaged tile once).
struct Damage {
    static constexpr int kTile = 16;
    std::vector<SDL_Rect> rects;
    std::vector<uint8_t> tiles; // scratch
    std::vector<int> open, next;
    int pixels = 0;             // the rectangles' area
};

// Items are matched in order; any item left unmatched on either side damages its box.
void FrameDamage(const RetainedFrame& prev, const RetainedFrame& cur, Damage& out);

} // namespace engine
