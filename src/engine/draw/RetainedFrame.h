#pragma once
// A frame kept as the list of what was drawn (each shape's triangles, or a textured quad, with its
// clip), so the next frame can be compared with it: the regions where the two lists differ are
// the only pixels that can differ, and a frame equal to the last one changes none.
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "engine/draw/DrawList.h"

namespace engine {

struct RetainedItem {
    int firstVertex = 0, vertexCount = 0;
    int firstIndex = 0, indexCount = 0; // into the frame's indices (none for a textured quad)
    SDL_Texture* texture = nullptr;     // a quad of four vertices from firstVertex
    SDL_Rect clip{};
    SDL_Rect box{}; // the pixels it can touch (within clip); empty when none
    uint64_t hash = 0;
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
        openVertex_ = openIndex_ = 0;
    }
    // Closes the vertices and indices added since the last item as one item.
    void CloseItem(const SDL_Rect& clip, SDL_Texture* texture = nullptr);

  private:
    int openVertex_ = 0, openIndex_ = 0;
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
