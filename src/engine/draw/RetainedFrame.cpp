/*
 * Turns a frame's drawing into items that carry a hash and a pixel box, then compares two such
 * frames to find the tiles that may differ. Geometry is appended to the list first; CloseItem then
 * takes what lies past the open marks as one item, while Reuse copies an item over from the
 * previous frame. IndexKeys runs once a frame is complete and builds the table Reuse searches when
 * that frame has become the previous one. FrameDamage matches the two lists by hash, marks the
 * tiles under unmatched items and merges them into rectangles.
 */
#include "engine/draw/RetainedFrame.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

// The multiply carries a changed bit only upwards, so the shift folds the high bits back down for
// the next word to meet.
inline void Mix(uint64_t& h, uint32_t v) {
    h = (h ^ v) * 0x100000001b3ull;
    h ^= h >> 29;
}

inline void Mix64(uint64_t& h, uint64_t v) {
    h = (h ^ v) * 0x9e3779b97f4a7c15ull;
    h ^= h >> 31;
}

// Floats are hashed by bit pattern, so 0.0f and -0.0f count as different; that costs a redraw,
// never a missed change.
inline uint32_t Bits(float f) {
    uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

} // namespace

// Works only while nothing has been appended since the last closed item, otherwise the copy would
// land in the middle of an open one. A key of 0 finds nothing, because the empty-slot test comes
// before the comparison.
bool RetainedFrame::Reuse(const RetainedFrame& last, uint64_t key, const SDL_Rect& clip) {
    if (!last.indexed_ || last.slotKeys_.empty() || openVertex_ != static_cast<int>(list.vertices.size()) ||
        openIndex_ != static_cast<int>(list.indices.size()))
        return false;
    const size_t mask = last.slotKeys_.size() - 1;
    // Linear probing ends at an empty slot, and there is one: IndexKeys keeps the table at most
    // half full.
    for (size_t s = static_cast<size_t>(key) & mask;; s = (s + 1) & mask) {
        const uint64_t k = last.slotKeys_[s];
        if (k == 0) return false;
        if (k != key) continue;
        const RetainedItem& from = last.items[static_cast<size_t>(last.slotItems_[s])];
        if (from.texture || !SDL_RectEquals(&from.clip, &clip)) return false;
        // Hash and box are copied unchanged: the clip is equal, and CloseItem hashes indices
        // relative to the item's first vertex, so the new place in the list doesn't alter them.
        RetainedItem it = from;
        it.firstVertex = openVertex_;
        it.firstIndex = openIndex_;
        const auto v0 = last.list.vertices.begin() + from.firstVertex;
        list.vertices.insert(list.vertices.end(), v0, v0 + from.vertexCount);
        // Indices are absolute in the frame's vertex list. An item that began at vertex 40 and now
        // begins at 52 has shift 12, so index 41 becomes 53.
        const int shift = openVertex_ - from.firstVertex;
        const size_t i0 = list.indices.size();
        list.indices.resize(i0 + static_cast<size_t>(from.indexCount));
        const int* src = &last.list.indices[static_cast<size_t>(from.firstIndex)];
        int* dst = &list.indices[i0];
        for (int i = 0; i < from.indexCount; ++i) dst[i] = src[i] + shift;
        items.push_back(it);
        openVertex_ = static_cast<int>(list.vertices.size());
        openIndex_ = static_cast<int>(list.indices.size());
        return true;
    }
}

void RetainedFrame::IndexKeys() {
    // A power of two, so a mask can replace the modulo, and at least twice the item count: 100
    // items need 200 slots and get 256.
    size_t size = 64;
    while (size < items.size() * 2) size *= 2;
    slotKeys_.assign(size, 0);
    // Old values may remain here; a slot is read only where slotKeys_ holds a key.
    slotItems_.resize(size);
    const size_t mask = size - 1;
    for (size_t i = 0; i < items.size(); ++i) {
        const uint64_t key = items[i].key;
        if (key == 0) continue;
        size_t s = static_cast<size_t>(key) & mask;
        while (slotKeys_[s] != 0 && slotKeys_[s] != key) s = (s + 1) & mask;
        if (slotKeys_[s] == key) continue; // equal keys, equal items: the first will do
        slotKeys_[s] = key;
        slotItems_[s] = static_cast<int>(i);
    }
    indexed_ = true;
}

void RetainedFrame::CloseItem(const SDL_Rect& clip, SDL_Texture* texture, uint64_t key) {
    const int nv = static_cast<int>(list.vertices.size()) - openVertex_;
    const int ni = static_cast<int>(list.indices.size()) - openIndex_;
    // Geometry that makes no item is rolled back to the open marks, or it would become part of the
    // next item.
    if (nv <= 0 || (!texture && ni <= 0)) {
        list.vertices.resize(static_cast<size_t>(openVertex_));
        list.indices.resize(static_cast<size_t>(openIndex_));
        return;
    }
    RetainedItem it;
    it.firstVertex = openVertex_;
    it.vertexCount = nv;
    it.firstIndex = openIndex_;
    it.indexCount = ni;
    it.texture = texture;
    it.clip = clip;
    it.key = key;
    uint64_t h = 0xcbf29ce484222325ull;
    Mix(h, static_cast<uint32_t>(clip.x));
    Mix(h, static_cast<uint32_t>(clip.y));
    Mix(h, static_cast<uint32_t>(clip.w));
    Mix(h, static_cast<uint32_t>(clip.h));
    // Only the texture's address is hashed, not its pixels; FinishFrame covers those by forcing a
    // whole frame when textureEpoch_ has moved.
    const auto tex = reinterpret_cast<uintptr_t>(texture);
    Mix(h, static_cast<uint32_t>(tex));
    Mix(h, static_cast<uint32_t>(static_cast<uint64_t>(tex) >> 32));
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    // Positions, colours, texture coordinates and indices each in a lane of their own: four short
    // chains of multiplies instead of one long one (the hash was a tenth of a menu frame).
    uint64_t hp = 0x9e3779b97f4a7c15ull, hc = 0xc2b2ae3d27d4eb4full, ht = 0x165667b19e3779f9ull,
             hi = 0x27d4eb2f165667c5ull;
    for (int i = 0; i < nv; ++i) {
        const SDL_Vertex& v = list.vertices[static_cast<size_t>(openVertex_ + i)];
        Mix64(hp, (static_cast<uint64_t>(Bits(v.position.y)) << 32) | Bits(v.position.x));
        uint32_t c;
        std::memcpy(&c, &v.color, sizeof c);
        Mix64(hc, c);
        if (texture) Mix64(ht, (static_cast<uint64_t>(Bits(v.tex_coord.y)) << 32) | Bits(v.tex_coord.x));
        // Non-finite vertices are hashed but kept out of the bounds. If none is finite, x0 stays
        // above x1 and the box stays empty.
        if (std::isfinite(v.position.x) && std::isfinite(v.position.y)) {
            x0 = std::min(x0, v.position.x);
            y0 = std::min(y0, v.position.y);
            x1 = std::max(x1, v.position.x);
            y1 = std::max(y1, v.position.y);
        }
    }
    for (int i = 0; i < ni; ++i)
        Mix64(hi, static_cast<uint32_t>(list.indices[static_cast<size_t>(openIndex_ + i)] - openVertex_));
    for (uint64_t lane : {hp, hc, ht, hi}) {
        Mix(h, static_cast<uint32_t>(lane));
        Mix(h, static_cast<uint32_t>(lane >> 32));
    }
    it.hash = h;
    if (x0 <= x1 && y0 <= y1) {
        // A pixel is touched when its centre is inside; a pixel of margin covers any rounding.
        const float lo = -1e6f, hi = 1e6f;
        SDL_Rect b;
        // Clamped before the cast, since converting an out-of-range float to int is undefined.
        // With x from 10.2 to 20.5, b.x is 9 and b.w is 21 + 1 - 9 = 13, covering pixels 9 to 21.
        b.x = static_cast<int>(std::floor(std::clamp(x0, lo, hi))) - 1;
        b.y = static_cast<int>(std::floor(std::clamp(y0, lo, hi))) - 1;
        b.w = static_cast<int>(std::ceil(std::clamp(x1, lo, hi))) + 1 - b.x;
        b.h = static_cast<int>(std::ceil(std::clamp(y1, lo, hi))) + 1 - b.y;
        if (!SDL_IntersectRect(&b, &clip, &it.box)) it.box = {0, 0, 0, 0};
    }
    items.push_back(it);
    openVertex_ = static_cast<int>(list.vertices.size());
    openIndex_ = static_cast<int>(list.indices.size());
}

void FrameDamage(const RetainedFrame& prev, const RetainedFrame& cur, Damage& out) {
    out.rects.clear();
    out.pixels = 0;
    const int T = Damage::kTile;
    const int w = std::max(cur.width, 1), h = std::max(cur.height, 1);
    // Rounded up so a partial tile at the edge counts: a width of 100 gives 7 tiles.
    const int tw = (w + T - 1) / T, th = (h + T - 1) / T;
    out.tiles.assign(static_cast<size_t>(tw) * static_cast<size_t>(th), 0);
    bool any = false;
    // Marks each tile the box touches, the end being exclusive: x 9 and w 13 give tiles 0 and 1.
    // Empty boxes mark nothing.
    auto damage = [&](const RetainedItem& it) {
        const SDL_Rect& b = it.box;
        if (b.w <= 0 || b.h <= 0) return;
        int tx0 = std::clamp(b.x / T, 0, tw), tx1 = std::clamp((b.x + b.w + T - 1) / T, 0, tw);
        int ty0 = std::clamp(b.y / T, 0, th), ty1 = std::clamp((b.y + b.h + T - 1) / T, 0, th);
        for (int ty = ty0; ty < ty1; ++ty)
            std::memset(&out.tiles[static_cast<size_t>(ty * tw + tx0)], 1, static_cast<size_t>(std::max(0, tx1 - tx0)));
        any = any || (tx1 > tx0 && ty1 > ty0);
    };
    const auto& P = prev.items;
    const auto& C = cur.items;
    constexpr size_t kLook = 48;
    size_t i = 0, j = 0;
    while (i < C.size() && j < P.size()) {
        if (C[i].hash == P[j].hash) {
            ++i;
            ++j;
            continue;
        }
        // Something came or went: the nearest way to line the two lists up again.
        size_t k = j + 1, l = i + 1;
        while (k < P.size() && k < j + kLook && P[k].hash != C[i].hash) ++k;
        while (l < C.size() && l < i + kLook && C[l].hash != P[j].hash) ++l;
        // The shorter skip wins, and a tie skips in the previous frame. From A B C to A X B C, X
        // has no match but B is found one step on, so only X is damaged. A swap of A and B damages
        // A on both sides, which covers any overlap whose order changed.
        const bool foundK = k < P.size() && k < j + kLook, foundL = l < C.size() && l < i + kLook;
        if (foundK && (!foundL || k - j <= l - i)) {
            while (j < k) damage(P[j++]);
        } else if (foundL) {
            while (i < l) damage(C[i++]);
        } else {
            // No match within the window: one item from each side is damaged and both lists
            // advance, so the loop always ends.
            damage(C[i++]);
            damage(P[j++]);
        }
    }
    while (i < C.size()) damage(C[i++]);
    while (j < P.size()) damage(P[j++]);
    if (!any) return;
    // SDL draws a clipped textured quad a little differently from a whole one, so a text touched
    // by the damage is damaged all over and drawn unclipped by it (RedrawDamage).
    bool grew = true;
    // Damaging one text whole can reach part of another, so this repeats until a pass adds
    // nothing.
    for (int pass = 0; pass < 8 && grew; ++pass) {
        grew = false;
        for (const RetainedItem& it : C) {
            const SDL_Rect& b = it.box;
            if (!it.texture || b.w <= 0 || b.h <= 0) continue;
            int tx0 = std::clamp(b.x / T, 0, tw), tx1 = std::clamp((b.x + b.w + T - 1) / T, 0, tw);
            int ty0 = std::clamp(b.y / T, 0, th), ty1 = std::clamp((b.y + b.h + T - 1) / T, 0, th);
            bool some = false, all = true;
            for (int ty = ty0; ty < ty1; ++ty)
                for (int tx = tx0; tx < tx1; ++tx) {
                    const bool on = out.tiles[static_cast<size_t>(ty * tw + tx)] != 0;
                    some = some || on;
                    all = all && on;
                }
            if (some && !all) {
                damage(it);
                grew = true;
            }
        }
    }
    // Still growing after the eighth pass: the whole frame is marked, which leaves no text partly
    // damaged.
    if (grew) std::fill(out.tiles.begin(), out.tiles.end(), uint8_t{1});
    // Runs of damaged tiles along each tile row; a run that repeats one of the row above extends
    // that rectangle downwards.
    out.open.clear();
    for (int ty = 0; ty < th; ++ty) {
        out.next.clear();
        for (int tx = 0; tx < tw;) {
            if (!out.tiles[static_cast<size_t>(ty * tw + tx)]) {
                ++tx;
                continue;
            }
            int end = tx;
            while (end < tw && out.tiles[static_cast<size_t>(ty * tw + end)]) ++end;
            // The last column and row are cut to the frame: at width 100, tile 6 starts at 96 and
            // is 4 wide.
            const SDL_Rect r{tx * T, ty * T, std::min(end * T, w) - tx * T, std::min((ty + 1) * T, h) - ty * T};
            int grown = -1;
            // open holds indices into rects rather than pointers, as push_back may move the
            // storage. It lists just the rectangles that reach the row above, so a gap of one row
            // starts a new rectangle.
            for (int q : out.open) {
                const SDL_Rect& above = out.rects[static_cast<size_t>(q)];
                if (above.x == r.x && above.w == r.w) {
                    grown = q;
                    break;
                }
            }
            if (grown >= 0) {
                out.rects[static_cast<size_t>(grown)].h += r.h;
            } else {
                grown = static_cast<int>(out.rects.size());
                out.rects.push_back(r);
            }
            out.next.push_back(grown);
            tx = end;
        }
        std::swap(out.open, out.next);
    }
    // The rectangles never overlap, so their areas simply add up.
    for (const SDL_Rect& r : out.rects) out.pixels += r.w * r.h;
}

} // namespace engine
