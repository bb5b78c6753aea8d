/*
 * Keeps one texture for each renderer that has drawn the picture and brings it up to date only
 * when that renderer draws again. Set just swaps the image and raises a version number; For drops
 * entries of dead renderers, finds or makes the current one's entry, and uploads the pixels if the
 * versions differ.
 */
#include "engine/video/PixelTexture.h"

#include "engine/core/Log.h"

namespace engine {

PixelTexture::~PixelTexture() {
    for (Entry& e : entries_) Release(e, Alive(e));
}

bool PixelTexture::Alive(const Entry& e) {
    // As the text cache: the engine's offscreen renderer frees its own hold on the surface when it
    // goes, so ours alone is left; a window renderer lives while its window still has it.
    if (e.surface) return e.surface->refcount > 1;
    // Looked up by id because a stored window pointer would dangle once the window is destroyed;
    // the id then finds nothing.
    if (e.windowId) {
        SDL_Window* w = SDL_GetWindowFromID(e.windowId);
        return w && SDL_GetRenderer(w) == e.renderer;
    }
    return false;
}

// `destroy` must be false for a dead renderer: SDL freed its textures with it, and destroying one
// again would touch freed memory. The surface reference is ours either way and is given back.
void PixelTexture::Release(Entry& e, bool destroy) {
    if (destroy && e.texture) SDL_DestroyTexture(e.texture);
    e.texture = nullptr;
    if (e.surface) SDL_FreeSurface(e.surface);
    e.surface = nullptr;
}

void PixelTexture::Set(std::shared_ptr<const Image> image) {
    image_ = std::move(image);
    ++version_;
}

SDL_Texture* PixelTexture::For(Renderer& r) {
    if (!image_ || image_->empty()) return nullptr;
    // Runs before the search below, since a new renderer could sit at a dead one's address and
    // match its entry. After an erase `i` stays put, as the next entry has moved into that slot.
    for (size_t i = 0; i < entries_.size();) {
        if (!Alive(entries_[i])) {
            Release(entries_[i], false);
            entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    Entry* e = nullptr;
    for (Entry& x : entries_)
        if (x.renderer == r.sdl() && x.surface == r.surface()) e = &x;
    if (!e) {
        Entry fresh;
        fresh.renderer = r.sdl();
        if (SDL_Surface* s = r.surface()) {
            fresh.surface = s;
            ++s->refcount;
        } else if (SDL_Window* w = SDL_RenderGetWindow(r.sdl())) {
            fresh.windowId = SDL_GetWindowID(w);
        }
        entries_.push_back(fresh);
        e = &entries_.back();
    }
    const Image& img = *image_;
    if (e->texture && (e->width != img.width() || e->height != img.height())) {
        SDL_DestroyTexture(e->texture);
        e->texture = nullptr;
    }
    if (!e->texture) {
        Uint32 format = img.format() == Image::Format::RGBA ? SDL_PIXELFORMAT_ABGR8888 : SDL_PIXELFORMAT_RGB24;
        e->texture = SDL_CreateTexture(r.sdl(), format, SDL_TEXTUREACCESS_STREAMING, img.width(), img.height());
        if (!e->texture) {
            LogError(std::string("cannot make a picture texture: ") + SDL_GetError());
            return nullptr;
        }
        SDL_SetTextureBlendMode(e->texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(e->texture, SDL_ScaleModeLinear);
        e->width = img.width();
        e->height = img.height();
        // A non-null image has been through Set, so `version_` is at least 1 and 0 forces the
        // upload below.
        e->version = 0;
    }
    if (e->version != version_) {
        r.Flush(); // quads already batched with the old pixels draw with them
        SDL_UpdateTexture(e->texture, nullptr, img.pixels().data(), img.pitch());
        e->version = version_;
    }
    return e->texture;
}

} // namespace engine
