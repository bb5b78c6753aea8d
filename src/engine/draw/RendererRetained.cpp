// Renderer: retained frames (Renderer.h). A frame's items are compared with the last frame's;
// offscreen, the damaged regions are filled with the background and every item touching them is
// drawn again within them, in order, exactly as a whole frame draws it.
#include <algorithm>

#include "engine/draw/Renderer.h"

namespace engine {

namespace {

bool SameColor(SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

bool Overlap(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

constexpr int kQuadIndices[6] = {0, 1, 2, 0, 2, 3};

} // namespace

void Renderer::SetRetained(bool on) {
    if (on == retained_) return;
    Flush();
    retained_ = on;
    frame_.Reset();
    last_.Reset();
    invalid_ = true;
}

void Renderer::FinishFrame() {
    if (!retained_) {
        Flush();
        changed_ = true;
        return;
    }
    frame_.width = width();
    frame_.height = height();
    const bool whole = invalid_ || !frame_.cleared || !last_.cleared || frame_.width != last_.width ||
                       frame_.height != last_.height || !SameColor(frame_.clear, last_.clear) ||
                       seenTextureEpoch_ != textureEpoch_;
    invalid_ = false;
    seenTextureEpoch_ = textureEpoch_;
    if (whole) {
        damage_.rects.assign(1, SDL_Rect{0, 0, frame_.width, frame_.height});
        damage_.pixels = frame_.width * frame_.height;
    } else {
        FrameDamage(last_, frame_, damage_);
    }
    changed_ = !damage_.rects.empty();
    if (changed_) {
        if (spanRaster_) {
            RedrawDamage();
            SyncSdlQueue();
            ApplyClip();
        } else {
            SubmitFrame();
        }
    }
    std::swap(frame_, last_);
    frame_.Reset();
}

void Renderer::RedrawDamage() {
    SyncSdlQueue();
    const std::vector<SDL_Rect>& rects = damage_.rects;
    if (frame_.cleared) {
        const SDL_Color k = frame_.clear;
        const Uint32 bg = SDL_MapRGBA(surface_->format, k.r, k.g, k.b, k.a);
        for (const SDL_Rect& r : rects) SDL_FillRect(surface_, &r, bg);
    }
    // Item by item, each within every damaged rectangle it touches: every pixel sees the same
    // writes in the same order as in a whole frame.
    const DrawList& list = frame_.list;
    for (const RetainedItem& it : frame_.items) {
        if (it.texture) {
            // Wholly inside the damage (FrameDamage sees to it), so drawn as a whole frame does.
            bool touched = false;
            for (const SDL_Rect& r : rects) touched = touched || Overlap(it.box, r);
            if (!touched) continue;
            SDL_RenderSetClipRect(renderer_, &it.clip);
            SDL_SetTextureBlendMode(it.texture, SDL_BLENDMODE_BLEND);
            SDL_RenderGeometry(renderer_, it.texture, &list.vertices[static_cast<size_t>(it.firstVertex)], 4,
                               kQuadIndices, 6);
            sdlPending_ = true;
            ++stats_.batches;
            stats_.triangles += 2;
            continue;
        }
        for (const SDL_Rect& r : rects) {
            if (!Overlap(it.box, r)) continue;
            SyncSdlQueue();
            RasterizeTriangles(surface_, it.clip, r, list.vertices.data(), static_cast<int>(list.vertices.size()),
                               &list.indices[static_cast<size_t>(it.firstIndex)], it.indexCount);
            ++stats_.batches;
            stats_.triangles += it.indexCount / 3;
        }
    }
}

void Renderer::SubmitFrame() {
    // A window's frame is handed over whole: its back buffer keeps nothing from the last one.
    SDL_Color k = frame_.clear;
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (frame_.cleared) {
        SDL_SetRenderDrawColor(renderer_, k.r, k.g, k.b, k.a);
        SDL_RenderClear(renderer_);
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    const DrawList& list = frame_.list;
    const auto& items = frame_.items;
    for (size_t i = 0; i < items.size();) {
        const RetainedItem& it = items[i];
        SDL_RenderSetClipRect(renderer_, &it.clip);
        ++stats_.batches;
        if (it.texture) {
            SDL_SetTextureBlendMode(it.texture, SDL_BLENDMODE_BLEND);
            SDL_RenderGeometry(renderer_, it.texture, &list.vertices[static_cast<size_t>(it.firstVertex)], 4,
                               kQuadIndices, 6);
            ++i;
            continue;
        }
        // Untextured items under the same clip go as one batch.
        size_t end = i + 1;
        while (end < items.size() && !items[end].texture && SDL_RectEquals(&items[end].clip, &it.clip)) ++end;
        const int first = it.firstIndex;
        const int count = items[end - 1].firstIndex + items[end - 1].indexCount - first;
        SDL_RenderGeometry(renderer_, nullptr, list.vertices.data(), static_cast<int>(list.vertices.size()),
                           &list.indices[static_cast<size_t>(first)], count);
        stats_.triangles += count / 3;
        i = end;
    }
    ApplyClip();
    sdlPending_ = true;
}

} // namespace engine
