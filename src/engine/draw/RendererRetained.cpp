// Renderer: retained frames (Renderer.h). A frame's items are compared with the last frame's;
// offscreen, the damaged regions are filled with the background and every item touching them is
// drawn again within them, in order, exactly as a whole frame draws it.
#include <algorithm>
#include <cstdint>
#include <cstring>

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
    if (invalid_ || seenTextureEpoch_ != textureEpoch_ || !frame_.cleared) baseCount_ = 0;
    invalid_ = false;
    seenTextureEpoch_ = textureEpoch_;
    // The leading items this frame shares with the last, while nothing forces a whole frame.
    size_t prefix = 0;
    if (!whole)
        while (prefix < frame_.items.size() && prefix < last_.items.size() &&
               frame_.items[prefix].hash == last_.items[prefix].hash)
            ++prefix;
    if (whole) {
        damage_.rects.assign(1, SDL_Rect{0, 0, frame_.width, frame_.height});
        damage_.pixels = frame_.width * frame_.height;
    } else {
        FrameDamage(last_, frame_, damage_);
    }
    changed_ = !damage_.rects.empty();
    if (changed_) {
        if (spanRaster_) {
            RedrawDamage(prefix);
            SyncSdlQueue();
            ApplyClip();
        } else {
            SubmitFrame();
        }
    }
    frame_.IndexKeys();
    std::swap(frame_, last_);
    frame_.Reset();
}

bool Renderer::BaseHolds() const {
    if (baseCount_ == 0 || !layers_ || layers_->w != surface_->w || layers_->h != surface_->h ||
        static_cast<size_t>(baseCount_) > frame_.items.size() || !SameColor(baseClear_, frame_.clear))
        return false;
    for (int i = 0; i < baseCount_; ++i)
        if (frame_.items[static_cast<size_t>(i)].hash != baseHashes_[static_cast<size_t>(i)]) return false;
    return true;
}

void Renderer::DrawItems(size_t from, size_t to, const std::vector<SDL_Rect>& rects) {
    // Item by item, each within every damaged rectangle it touches: every pixel sees the same
    // writes in the same order as in a whole frame.
    const DrawList& list = frame_.list;
    for (size_t i = from; i < to; ++i) {
        const RetainedItem& it = frame_.items[i];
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
    SyncSdlQueue();
}

void Renderer::RedrawDamage(size_t prefix) {
    SyncSdlQueue();
    // SDL's renderer leaves the last textured item's clip on the surface, and fills and blits
    // honour it: cleared here (and the renderer told so) before the background and the layers
    // are put back, or they would only land inside that clip.
    SDL_SetClipRect(surface_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    const SDL_Color k = frame_.clear;
    const Uint32 bg = SDL_MapRGBA(surface_->format, k.r, k.g, k.b, k.a);
    const size_t n = frame_.items.size();
    // The static layers: the leading items that stood still are kept as pixels (layers_), so a
    // damaged region starts from them instead of from the background. Made again when they
    // change, and grown once more of the frame has stood still for a while.
    // Only a prefix that has held for a while is baked: making the layers costs a whole frame.
    bool holds = BaseHolds();
    if (!holds) baseCount_ = 0;
    const bool more = prefix >= kMinBaseItems && prefix > static_cast<size_t>(baseCount_);
    minPrefix_ = more ? (growFrames_ == 0 ? prefix : std::min(minPrefix_, prefix)) : 0;
    growFrames_ = more ? growFrames_ + 1 : 0;
    if (frame_.cleared && growFrames_ >= kGrowAfterFrames) {
        prefix = minPrefix_;
        if (!layers_ || layers_->w != surface_->w || layers_->h != surface_->h) {
            if (layers_) SDL_FreeSurface(layers_);
            layers_ = SDL_CreateRGBSurfaceWithFormat(0, surface_->w, surface_->h, 32, format_);
            if (layers_) SDL_SetSurfaceBlendMode(layers_, SDL_BLENDMODE_NONE);
        }
        if (layers_) {
            const std::vector<SDL_Rect> all(1, SDL_Rect{0, 0, surface_->w, surface_->h});
            SDL_FillRect(surface_, nullptr, bg);
            DrawItems(0, prefix, all);
            SDL_BlendMode mode = SDL_BLENDMODE_NONE;
            SDL_GetSurfaceBlendMode(surface_, &mode);
            SDL_SetSurfaceBlendMode(surface_, SDL_BLENDMODE_NONE); // a copy, not a blend
            SDL_BlitSurface(surface_, nullptr, layers_, nullptr);
            SDL_SetSurfaceBlendMode(surface_, mode);
            baseHashes_.resize(prefix);
            for (size_t i = 0; i < prefix; ++i) baseHashes_[i] = frame_.items[i].hash;
            baseCount_ = static_cast<int>(prefix);
            baseClear_ = k;
            growFrames_ = 0;
            DrawItems(prefix, n, all);
            damage_.rects = all;
            damage_.pixels = surface_->w * surface_->h;
            return;
        }
    }
    const std::vector<SDL_Rect>& rects = damage_.rects;
    if (holds) {
        // Row by row through the cache: SDL's copy streams past it, and the shapes drawn next
        // read these very pixels back (a miss per pixel of every soft edge).
        const auto* from = static_cast<const uint8_t*>(layers_->pixels);
        auto* to = static_cast<uint8_t*>(surface_->pixels);
        for (const SDL_Rect& r : rects) {
            SDL_Rect part;
            const SDL_Rect all{0, 0, surface_->w, surface_->h};
            if (!SDL_IntersectRect(&r, &all, &part)) continue;
            for (int y = part.y; y < part.y + part.h; ++y)
                std::memcpy(to + static_cast<ptrdiff_t>(y) * surface_->pitch + part.x * 4,
                            from + static_cast<ptrdiff_t>(y) * layers_->pitch + part.x * 4,
                            static_cast<size_t>(part.w) * 4);
        }
        DrawItems(static_cast<size_t>(baseCount_), n, rects);
        return;
    }
    if (frame_.cleared)
        for (const SDL_Rect& r : rects) SDL_FillRect(surface_, &r, bg);
    DrawItems(0, n, rects);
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
