#pragma once
// Pixels in memory (a downloaded picture, a video frame) as a texture of whichever renderer draws
// them: the window's, or a screenshot's offscreen one. A texture is made per renderer on first use
// and filled again when the pixels change; textures of renderers that are gone are forgotten (the
// renderer took them along).
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/draw/Image.h"
#include "engine/draw/Renderer.h"

namespace engine {

class PixelTexture {
  public:
    PixelTexture() = default;
    ~PixelTexture();
    PixelTexture(const PixelTexture&) = delete;
    PixelTexture& operator=(const PixelTexture&) = delete;

    // New pixels (RGBA or RGB); every renderer's texture is filled again when next drawn.
    void Set(std::shared_ptr<const Image> image);
    void Clear() { Set(nullptr); }
    const Image* image() const { return image_.get(); }

    // The texture for this renderer, or null when there are no pixels.
    SDL_Texture* For(Renderer& r);

  private:
    struct Entry {
        SDL_Renderer* renderer = nullptr;
        SDL_Surface* surface = nullptr; // offscreen target, held so its end can be noticed
        uint32_t windowId = 0;
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        uint64_t version = 0;
    };
    static bool Alive(const Entry& e);
    static void Release(Entry& e, bool destroy);

    std::shared_ptr<const Image> image_;
    uint64_t version_ = 0;
    std::vector<Entry> entries_;
};

} // namespace engine
