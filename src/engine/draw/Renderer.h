#pragma once
// engine/draw: everything that puts pixels on the screen. The renderer and its draw lists, soft
// vector shapes, images and PNG files, fonts, the camera, and the drawing components (sprites,
// lines, trails, particles). Uses core/ and SDL2, SDL2_ttf, SDL2_image.
//
// Drawing over SDL_Renderer. Everything is triangles: shapes are tessellated with soft one-pixel
// edges (Shapes.h), gathered into one batch and flushed when the texture or clip changes or the frame
// ends. A window hands the batches to SDL_RenderGeometry; the offscreen renderer (headless mode,
// screenshots, tests) owns an RGBA surface and fills the spans itself.
//
// The second half of this file is the world side: components that draw (`Renderable`), the sorting
// layers, and the per-world service that keeps them and draws them once per frame.
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "engine/draw/Camera.h"
#include "engine/draw/DrawList.h"
#include "engine/draw/Image.h"
#include "engine/draw/RetainedFrame.h"
#include "engine/draw/Shapes.h"

namespace engine {

enum class DrawSpace : uint8_t {
    World,  // world units through the current camera, y up
    Screen, // output pixels, origin top left, y down (the interface)
};

struct RenderStats {
    int batches = 0; // geometry submissions (SDL calls or rasterizer runs)
    int triangles = 0;
    int vertices = 0;
};

class Renderer {
  public:
    // An accelerated, vsynced renderer for the window (software if that fails); the app sets its
    // logical size. Null on failure (logged).
    static std::unique_ptr<Renderer> CreateForWindow(SDL_Window* window);
    // Draws into a 32-bit surface of the given size (RGBA32 unless another channel order is asked
    // for, such as a window's); needs no display (SDL_VIDEODRIVER=dummy works).
    static std::unique_ptr<Renderer> CreateOffscreen(int width, int height,
                                                     Uint32 format = SDL_PIXELFORMAT_RGBA32);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    SDL_Renderer* sdl() const { return renderer_; }
    SDL_Surface* surface() const { return surface_; } // offscreen target, else null
    bool offscreen() const { return surface_ != nullptr; }
    // Size drawn into: the logical size when one is set, else the output's pixels.
    int width() const;
    int height() const;
    // Offscreen only: a new surface of this size (contents cleared).
    bool ResizeOffscreen(int width, int height);
    // Offscreen only: fill spans directly (default) or hand triangles to SDL's own software path
    // (much slower; kept to check one against the other).
    void SetSpanRasterizer(bool on);
    bool spanRasterizer() const { return spanRaster_; }

    // --- frame ----------------------------------------------------------------------------------
    void Clear(Color c);
    void Flush();
    void Present();
    // The whole frame as RGB (flushes first). Empty on failure.
    Image Capture();
    const RenderStats& stats() const { return stats_; }
    void ResetStats() { stats_ = {}; }

    // --- retained frames ------------------------------------------------------------------------
    // Each frame's shapes are kept and the next frame is compared with them: offscreen, only the
    // regions where the two differ are drawn again (pixel for pixel what a whole frame would
    // draw); in a window SDL is handed a frame only when it differs. A frame ends with
    // FinishFrame() (RenderWorld calls it), which in this mode draws; a frame equal to the last
    // draws nothing.
    void SetRetained(bool on);
    bool retained() const { return retained_; }
    // Flush() when not retained.
    void FinishFrame();
    // Whether the last FinishFrame changed any pixel (always, when not retained).
    bool frameChanged() const { return changed_; }
    // The regions the last FinishFrame drew again, offscreen.
    const Damage& damage() const { return damage_; }
    // The next frame is drawn whole (the target's pixels were lost or are being read back).
    void Invalidate() { invalid_ = true; }
    // A texture's pixels changed or its memory may be reused by another: retained frames
    // compare textures by address, so the next frame of every renderer is drawn whole.
    static void NoteTextureChange() { ++textureEpoch_; }

    // --- spaces and transforms ------------------------------------------------------------------
    // World space through this view (the view's viewport is in output pixels).
    void SetCamera(const CameraView& view);
    const CameraView& camera() const { return view_; }
    void UseWorldSpace();
    void UseScreenSpace();
    DrawSpace space() const { return space_; }
    // Local -> current space for the primitives that follow (an object's LocalToWorld, say).
    void SetTransform(const Affine& local);
    void ResetTransform() { SetTransform({}); }
    // The same, with the origin put on the nearest whole output pixel: something that drifts by
    // fractions of a pixel (clouds) then draws the same pixels until it has moved a whole one,
    // and the frames between change nothing.
    void SetTransformAtWholePixels(const Affine& local);
    const Affine& transform() const { return model_; }
    const Affine& LocalToScreen() const { return xf_; }
    // Width of the soft fringe in output pixels; 0 draws hard edges.
    void SetFeather(float px) { feather_ = px < 0 ? 0 : px; }
    float feather() const { return feather_; }

    // Clip rectangles in output pixels; each push intersects with the one in force.
    void PushClipRect(const SDL_Rect& pixels);
    void PopClipRect();
    SDL_Rect clipRect() const;

    // --- primitives (current space, through the transform) --------------------------------------
    void Circle(Vec2 centre, float radius, Color c);
    void Ring(Vec2 centre, float radius, float thickness, Color c); // band centred on radius
    void Capsule(Vec2 a, Vec2 b, float thickness, Color c);         // round-capped segment
    void Polygon(std::span<const Vec2> convexPoints, Color c);
    // Counter-clockwise from startDeg to endDeg in local space (so y-up world angles).
    void Arc(Vec2 centre, float radius, float startDeg, float endDeg, float thickness, Color c,
             LineCap cap = LineCap::Round);
    void FillRect(Rect r, Color c);
    void RoundedRect(Rect r, float cornerRadius, Color c);
    // Hard-edged vertical gradient: `atY` along the edge y = r.y, `atYPlusH` along y = r.y + r.h
    // (in screen space that is top then bottom; in world space bottom then top).
    void GradientRect(Rect r, Color atY, Color atYPlusH);
    void Quad(const Vec2 (&corners)[4], const Color (&colors)[4]);
    void Polyline(std::span<const Vec2> points, float thickness, Color c, bool closed = false,
                  LineCap cap = LineCap::Butt);
    void Polyline(std::span<const Vec2> points, float thickness, Color start, Color end, bool closed,
                  LineCap cap);
    // Per-point widths (full thickness) and colours; all three spans the same length.
    void Stroke(std::span<const Vec2> points, std::span<const float> widths, std::span<const Color> colors,
                LineCap cap = LineCap::Butt);
    // Untextured triangles as given, hard edged.
    void Triangles(std::span<const Vec2> points, std::span<const Color> colors, std::span<const int> indices);
    // A texture over `dst`, tinted (colour and alpha modulation). uv in 0..1 with v = 0 at the image's
    // top; in world space the top is the rect's high-y edge.
    void TexturedQuad(SDL_Texture* texture, Rect dst, Color tint = {}, Rect uv = {0, 0, 1, 1});

  private:
    Renderer() = default;
    DrawList& out() { return retained_ ? frame_.list : batch_; }
    void Mark(uint64_t key = 0) {
        if (retained_) frame_.CloseItem(clipRect(), nullptr, key);
    }
    // Retained: the key of a shape of this kind and these arguments as drawn now (0 otherwise),
    // and whether the last frame's copy of it was taken instead of making it again.
    template <class... A> uint64_t KeyOf(uint32_t kind, const A&... args) const {
        if (!retained_) return 0;
        ShapeKey k(kind);
        k.Add(xf_).Add(feather_).Add(clipRect());
        (k.Add(args), ...);
        return k.value();
    }
    bool Reused(uint64_t key) { return key != 0 && frame_.Reuse(last_, key, clipRect()); }
    void RedrawDamage(size_t prefix);
    void DrawItems(size_t from, size_t to, const std::vector<SDL_Rect>& rects);
    bool BaseHolds() const;
    void SubmitFrame();
    void UpdateMatrix();
    void ApplyClip();
    bool Skip(Color c) const { return c.a <= 0 || clipEmpty_; }
    void SyncSdlQueue();

    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    bool spanRaster_ = false;
    bool sdlPending_ = false; // SDL commands queued that the surface has not seen yet

    DrawList batch_;
    ShapeScratch scratch_;
    std::vector<SDL_Vertex> texVerts_;
    RenderStats stats_;

    CameraView view_;
    DrawSpace space_ = DrawSpace::Screen;
    Affine base_{}, model_{}, xf_{};
    float feather_ = 1.0f;

    static constexpr int kMaxClipDepth = 16;
    SDL_Rect clips_[kMaxClipDepth] = {};
    int clipDepth_ = 0;
    bool clipEmpty_ = false;

    Uint32 format_ = SDL_PIXELFORMAT_RGBA32;
    bool retained_ = false;
    bool changed_ = true;
    bool invalid_ = true;
    uint64_t seenTextureEpoch_ = 0;
    RetainedFrame frame_, last_;
    Damage damage_;
    // The static layers as pixels: the first baseCount_ items of the frame over the background (layers_).
    static constexpr size_t kMinBaseItems = 4;
    static constexpr int kGrowAfterFrames = 30;
    SDL_Surface* layers_ = nullptr;
    int baseCount_ = 0;
    int growFrames_ = 0;
    size_t minPrefix_ = 0;
    std::vector<uint64_t> baseHashes_;
    SDL_Color baseClear_{};
    static inline uint64_t textureEpoch_ = 0;
};

// --- sorting layers -----------------------------------------------------------------------------

// Named layers drawn in table order ("Default", then "UI"); within a layer lower sortingOrder first.
class SortingLayers {
  public:
    static int NameToID(std::string_view name); // -1 when unknown
    static const std::string& IDToName(int id); // "Default" for unknown ids
    // Appends a layer drawn above every existing one; returns its id (the existing id if present).
    static int Add(std::string_view name);
    static int count();
};

// --- drawing components -------------------------------------------------------------------------

class RenderService;

// A component drawn once per frame while active and enabled, in sorting order. Registration
// happens when first enabled; subclasses use OnRenderableEnable instead of OnEnable.
class Renderable : public Component {
  public:
    ~Renderable() override;

    int sortingOrder = 0;
    int sortingLayerID() const { return layer_; }
    const std::string& sortingLayerName() const { return SortingLayers::IDToName(layer_); }
    void SetSortingLayer(std::string_view name); // unknown names fall back to "Default" (logged)
    void SetSortingLayerID(int id) { layer_ = id >= 0 && id < SortingLayers::count() ? id : 0; }
    uint64_t drawSequence() const { return sequence_; } // breaks ties: earlier-made draws first

    virtual DrawSpace drawSpace() const { return DrawSpace::World; }
    // Draws in drawSpace(); the renderer's transform is reset before the call.
    virtual void Render(Renderer& r) = 0;
    // Called in the world's Update phase while active and enabled (trails, particles).
    virtual void RenderUpdate(float /*dt*/) {}

    void OnEnable() final;

  protected:
    Renderable();
    virtual void OnRenderableEnable() {}

  private:
    friend class RenderService;
    int layer_ = 0;
    uint64_t sequence_;
    RenderService* service_ = nullptr;
    uint64_t updateOrder_ = 0; // its place among the RenderUpdate ones (first enabled, first)
};

// Per-world registry of renderables and cameras; `world.Service<RenderService>()`.
class RenderService : public WorldService {
  public:
    explicit RenderService(World& world) : world_(world) {}
    void Update(float dt) override;
    void OnObjectActiveChanged(GameObject& obj, bool active) override;

    // Draws every active, enabled renderable in sorting order: world ones through `view`.
    void Draw(Renderer& r, const CameraView& view);
    Camera* mainCamera() const;
    int renderableCount() const { return static_cast<int>(renderables_.size()); }

  private:
    friend class Renderable;
    friend class Camera;
    void Add(Renderable* r) {
        renderables_.push_back(r);
        if (r->ticks() & kTickRender) {
            r->updateOrder_ = nextUpdateOrder_++;
            updaters_.push_back(r);
            ++updaterEdits_;
        }
    }
    void Remove(Renderable* r);
    void AddCamera(Camera* c);
    void RemoveCamera(Camera* c);

    World& world_;
    std::vector<Renderable*> renderables_;
    // Those whose class has a RenderUpdate, in the same order, less those on hidden objects: most
    // of them are pooled effects, and passing over each at every frame cost a cache miss.
    std::vector<Renderable*> updaters_;
    uint64_t nextUpdateOrder_ = 1;
    uint64_t updaterEdits_ = 0; // moves whenever updaters_ changes
    std::vector<Renderable*> queue_;
    std::vector<Camera*> cameras_;
    // The answer of mainCamera() until a camera is enabled or disabled (arrows ask at every step).
    mutable Camera* main_ = nullptr;
    mutable bool mainKnown_ = false;
};

// One frame of the world into `r`: clears to the main camera's background (when `clear`), draws all
// renderables through the main camera (a size-9 view at the origin when there is none), flushes.
void RenderWorld(World& world, Renderer& r, bool clear = true);

} // namespace engine
