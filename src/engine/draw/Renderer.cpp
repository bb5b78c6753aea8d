/*
 * Turns shape calls into triangles, sends them to a window or an offscreen surface, and updates
 * and draws a world's renderables in order. Primitives append transformed triangles to a list;
 * Flush fills them with the span rasterizer or hands them to SDL, and must run before the clip
 * changes or a texture is drawn. In retained mode they gather in a frame until FinishFrame. SDL
 * queues its own work too, so sdlPending_ records when that queue must be emptied before the
 * surface is accessed directly. RenderWorld ties this together: pick the camera, clear, draw the
 * sorted queue, finish.
 */
#include "engine/draw/Renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

// --- creation -----------------------------------------------------------------------------------

std::unique_ptr<Renderer> Renderer::CreateForWindow(SDL_Window* window) {
    if (!window) return nullptr;
    // Owned from the start, so the early return below also destroys the half-made renderer.
    std::unique_ptr<Renderer> r(new Renderer());
    r->renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!r->renderer_) {
        LogWarning(std::string("no accelerated renderer (") + SDL_GetError() + "); drawing in software");
        r->renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!r->renderer_) {
        LogError(std::string("cannot create a renderer: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetRenderDrawBlendMode(r->renderer_, SDL_BLENDMODE_BLEND);
    // width() and height() need the SDL renderer, and UpdateMatrix reads the view, so this order
    // matters.
    r->view_.viewport = {0, 0, static_cast<float>(r->width()), static_cast<float>(r->height())};
    r->UpdateMatrix();
    return r;
}

std::unique_ptr<Renderer> Renderer::CreateOffscreen(int width, int height, Uint32 format) {
    std::unique_ptr<Renderer> r(new Renderer());
    r->spanRaster_ = true;
    // The span rasterizer writes 32-bit pixels, so a format of another size is replaced by RGBA32.
    r->format_ = SDL_BYTESPERPIXEL(format) == 4 ? format : static_cast<Uint32>(SDL_PIXELFORMAT_RGBA32);
    if (!r->ResizeOffscreen(width, height)) return nullptr;
    return r;
}

// The SDL renderer goes before the surface because offscreen it draws into that surface.
Renderer::~Renderer() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    if (layers_) SDL_FreeSurface(layers_);
}

bool Renderer::ResizeOffscreen(int width, int height) {
    // A window renderer has renderer_ without surface_. The first call from CreateOffscreen has
    // neither and passes.
    if (renderer_ && !surface_) return false; // a window renderer follows its window
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        LogError("offscreen size out of range: " + std::to_string(width) + "x" + std::to_string(height));
        return false;
    }
    // Both new objects exist before the old ones are freed, so a failure here leaves the present
    // target usable.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, format_);
    SDL_Renderer* sr = s ? SDL_CreateSoftwareRenderer(s) : nullptr;
    if (!sr) {
        LogError(std::string("cannot create an offscreen renderer: ") + SDL_GetError());
        if (s) SDL_FreeSurface(s);
        return false;
    }
    // Triangles still waiting were placed for the old surface and are discarded, not drawn.
    batch_.Clear();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    renderer_ = sr;
    surface_ = s;
    sdlPending_ = false;
    invalid_ = true;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_FillRect(surface_, nullptr, SDL_MapRGBA(surface_->format, 0, 0, 0, 255));
    // The new SDL renderer starts without a clip, so the stack is emptied to agree with it.
    clipDepth_ = 0;
    clipEmpty_ = false;
    // Only the viewport follows the new size; the rest of the camera view is kept.
    view_.viewport = {0, 0, static_cast<float>(width), static_cast<float>(height)};
    UpdateMatrix();
    return true;
}

void Renderer::SetSpanRasterizer(bool on) {
    // Triangles already batched are drawn by the path that was active when they were added.
    Flush();
    // Without a surface there is nothing to write spans into, so a window renderer stays on SDL's
    // path.
    spanRaster_ = on && surface_ != nullptr;
}

int Renderer::width() const {
    if (surface_) return surface_->w;
    int w = 0, h = 0;
    // SDL reports 0 when no logical size is set; the real output size is used then.
    SDL_RenderGetLogicalSize(renderer_, &w, &h);
    if (w <= 0) SDL_GetRendererOutputSize(renderer_, &w, &h);
    return w;
}

int Renderer::height() const {
    if (surface_) return surface_->h;
    int w = 0, h = 0;
    SDL_RenderGetLogicalSize(renderer_, &w, &h);
    if (h <= 0) SDL_GetRendererOutputSize(renderer_, &w, &h);
    return h;
}

// --- frame --------------------------------------------------------------------------------------

void Renderer::SyncSdlQueue() {
    if (sdlPending_) {
        SDL_RenderFlush(renderer_);
        sdlPending_ = false;
    }
}

void Renderer::Clear(Color c) {
    // The clear overwrites the whole target, so drawing the waiting triangles first would be
    // wasted work.
    batch_.Clear();
    SDL_Color k = ToSdlColor(c);
    // Nothing is drawn yet: the recorded frame starts over and remembers the clear colour.
    if (retained_) {
        frame_.Reset();
        frame_.clear = k;
        frame_.cleared = true;
        return;
    }
    if (spanRaster_) {
        SyncSdlQueue();
        SDL_FillRect(surface_, nullptr, SDL_MapRGBA(surface_->format, k.r, k.g, k.b, k.a));
        return;
    }
    SDL_SetRenderDrawColor(renderer_, k.r, k.g, k.b, k.a);
    // The clip is lifted for the clear, and ApplyClip puts the top of the stack back.
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderClear(renderer_);
    ApplyClip();
    sdlPending_ = true;
}

void Renderer::Flush() {
    if (retained_) return; // kept until FinishFrame
    // Emptiness is judged by indices alone, so vertices that no triangle uses may remain and are
    // dropped here.
    if (batch_.empty()) {
        batch_.Clear();
        return;
    }
    ++stats_.batches;
    stats_.triangles += static_cast<int>(batch_.indices.size() / 3);
    stats_.vertices += static_cast<int>(batch_.vertices.size());
    if (spanRaster_) {
        SyncSdlQueue();
        // The span rasterizer does not go through SDL's renderer, so the clip is handed to it
        // explicitly.
        RasterizeTriangles(surface_, clipRect(), batch_);
    } else {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        SDL_RenderGeometry(renderer_, nullptr, batch_.vertices.data(),
                           static_cast<int>(batch_.vertices.size()), batch_.indices.data(),
                           static_cast<int>(batch_.indices.size()));
        sdlPending_ = true;
    }
    batch_.Clear();
}

void Renderer::Present() {
    Flush();
    SDL_RenderPresent(renderer_);
    // Presenting also runs SDL's queued commands, so nothing is pending afterwards.
    sdlPending_ = false;
}

Image Renderer::Capture() {
    Flush();
    // Offscreen, the pixels are read straight from the surface once both queues are drawn, and
    // alpha is dropped on the way to RGB.
    if (surface_) {
        SyncSdlQueue();
        Image img(surface_->w, surface_->h, Image::Format::RGB);
        if (SDL_ConvertPixels(surface_->w, surface_->h, surface_->format->format, surface_->pixels,
                              surface_->pitch, SDL_PIXELFORMAT_RGB24, img.pixels().data(),
                              img.pitch()) != 0) {
            LogError(std::string("cannot read the frame: ") + SDL_GetError());
            return {};
        }
        return img;
    }
    // The window's whole output, at its real pixels.
    int lw = 0, lh = 0, w = 0, h = 0;
    SDL_RenderGetLogicalSize(renderer_, &lw, &lh);
    // A logical size would scale the coordinates, so it is switched off to read real pixels and
    // restored below before either return.
    if (lw > 0) SDL_RenderSetLogicalSize(renderer_, 0, 0);
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    Image img(w, h, Image::Format::RGB);
    // An output without area skips the read and takes the failure path through -1.
    int rc = w > 0 && h > 0 ? SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB24,
                                                   img.pixels().data(), img.pitch())
                            : -1;
    if (lw > 0) SDL_RenderSetLogicalSize(renderer_, lw, lh);
    ApplyClip();
    if (rc != 0) {
        LogError(std::string("cannot read the frame: ") + SDL_GetError());
        return {};
    }
    return img;
}

// --- spaces and clips ---------------------------------------------------------------------------

void Renderer::UpdateMatrix() {
    // World space goes through the camera; in screen space the base is the identity, so units are
    // pixels. In the product the model matrix acts first, then the base.
    base_ = space_ == DrawSpace::World ? view_.WorldToScreenMatrix() : Affine{};
    xf_ = base_ * model_;
}

void Renderer::SetCamera(const CameraView& view) {
    view_ = view;
    space_ = DrawSpace::World;
    UpdateMatrix();
}

void Renderer::UseWorldSpace() {
    space_ = DrawSpace::World;
    UpdateMatrix();
}

void Renderer::UseScreenSpace() {
    space_ = DrawSpace::Screen;
    UpdateMatrix();
}

// The base depends only on the view and the space, so changing the model needs just the product
// again.
void Renderer::SetTransform(const Affine& local) {
    model_ = local;
    xf_ = base_ * model_;
}

// Rounds only the final translation, leaving rotation and scale alone: an offset of 10.4 becomes
// 10 and 10.5 becomes 11. The rounding lives in xf_ and not in model_, so the next UpdateMatrix or
// SetTransform undoes it.
void Renderer::SetTransformAtWholePixels(const Affine& local) {
    SetTransform(local);
    xf_.tx = std::round(xf_.tx);
    xf_.ty = std::round(xf_.ty);
}

SDL_Rect Renderer::clipRect() const {
    // Each pushed rect was already cut to the one below it, so the top alone describes the whole
    // clip.
    if (clipDepth_ > 0) return clips_[clipDepth_ - 1];
    return {0, 0, width(), height()};
}

void Renderer::ApplyClip() {
    // Remembered so that primitives can return early while nothing could be visible.
    clipEmpty_ = clipDepth_ > 0 && (clips_[clipDepth_ - 1].w <= 0 || clips_[clipDepth_ - 1].h <= 0);
    if (clipDepth_ == 0) {
        SDL_RenderSetClipRect(renderer_, nullptr);
    } else {
        SDL_RenderSetClipRect(renderer_, &clips_[clipDepth_ - 1]);
    }
}

void Renderer::PushClipRect(const SDL_Rect& pixels) {
    // Triangles batched so far belong to the old clip and would be cut by the new one if drawn
    // later.
    Flush();
    SDL_Rect r = pixels;
    if (clipDepth_ > 0) {
        SDL_Rect out{};
        // Inside 0,0,100,100 a push of 80,80,50,50 becomes 80,80,20,20. Rects that do not meet
        // give a zero-sized one, so everything under it is clipped away.
        if (!SDL_IntersectRect(&clips_[clipDepth_ - 1], &pixels, &out)) out = {pixels.x, pixels.y, 0, 0};
        r = out;
    }
    if (clipDepth_ == kMaxClipDepth) {
        LogWarning("clip rects nested too deep; the innermost replaces the top one");
        clips_[clipDepth_ - 1] = r;
    } else {
        clips_[clipDepth_++] = r;
    }
    ApplyClip();
}

void Renderer::PopClipRect() {
    // A pop with nothing pushed is ignored.
    if (clipDepth_ == 0) return;
    Flush();
    --clipDepth_;
    ApplyClip();
}

// --- primitives ---------------------------------------------------------------------------------

void Renderer::Circle(Vec2 centre, float radius, Color c) {
    if (Skip(c)) return;
    // The primitives share this pattern. The leading number tells the kinds apart, so a circle and
    // another shape with equal arguments do not build their key from the same values. When Reused
    // accepts the key, no geometry is built here; otherwise Mark gets the same key once the
    // geometry has been added. A new argument that affects the shape must go into the key as well.
    const uint64_t key = KeyOf(1, centre, radius, c);
    if (Reused(key)) return;
    shapes::Circle(out(), scratch_, xf_, centre, radius, c, feather_);
    Mark(key);
}

void Renderer::Ring(Vec2 centre, float radius, float thickness, Color c) {
    if (Skip(c)) return;
    const uint64_t key = KeyOf(2, centre, radius, thickness, c);
    if (Reused(key)) return;
    shapes::Ring(out(), scratch_, xf_, centre, radius, thickness, c, feather_);
    Mark(key);
}

void Renderer::Capsule(Vec2 a, Vec2 b, float thickness, Color c) {
    if (Skip(c)) return;
    const uint64_t key = KeyOf(3, a, b, thickness, c);
    if (Reused(key)) return;
    // The shape function takes half the thickness, so a thickness of 6 is passed as 3.
    shapes::Capsule(out(), scratch_, xf_, a, b, thickness * 0.5f, c, feather_);
    Mark(key);
}

void Renderer::Polygon(std::span<const Vec2> pts, Color c) {
    if (Skip(c)) return;
    const uint64_t key = KeyOf(4, pts, c);
    if (Reused(key)) return;
    shapes::Convex(out(), scratch_, xf_, pts.data(), static_cast<int>(pts.size()), c, feather_);
    Mark(key);
}

void Renderer::Arc(Vec2 centre, float radius, float startDeg, float endDeg, float thickness, Color c,
                   LineCap cap) {
    if (Skip(c)) return;
    const uint64_t key = KeyOf(5, centre, radius, startDeg, endDeg, thickness, c, static_cast<int>(cap));
    if (Reused(key)) return;
    shapes::Arc(out(), scratch_, xf_, centre, radius, startDeg, endDeg, thickness, c, cap, feather_);
    Mark(key);
}

// Shares the rounded path and its key number, with a corner radius of 0.
void Renderer::FillRect(Rect r, Color c) { RoundedRect(r, 0, c); }

void Renderer::RoundedRect(Rect r, float cornerRadius, Color c) {
    if (Skip(c)) return;
    const uint64_t key = KeyOf(6, r.x, r.y, r.w, r.h, cornerRadius, c);
    if (Reused(key)) return;
    shapes::RoundedRect(out(), scratch_, xf_, r, cornerRadius, c, feather_);
    Mark(key);
}

void Renderer::GradientRect(Rect r, Color atY, Color atYPlusH) {
    // One visible end is enough to draw, so both must be fully transparent to skip.
    if (clipEmpty_ || (atY.a <= 0 && atYPlusH.a <= 0)) return;
    // Goes round the rectangle from (x, y), so the first two corners lie on the edge at y and take
    // atY, and the last two take atYPlusH.
    const Vec2 corners[4] = {{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}};
    const Color colors[4] = {atY, atY, atYPlusH, atYPlusH};
    // Uses the number and argument order of Quad on purpose: the same corners and colours make the
    // same geometry, so the keys may be equal.
    const uint64_t key = KeyOf(7, corners[0], corners[1], corners[2], corners[3], atY, atY, atYPlusH, atYPlusH);
    if (Reused(key)) return;
    shapes::Quad(out(), xf_, corners, colors);
    Mark(key);
}

void Renderer::Quad(const Vec2 (&corners)[4], const Color (&colors)[4]) {
    if (clipEmpty_) return;
    const uint64_t key = KeyOf(7, corners[0], corners[1], corners[2], corners[3], colors[0], colors[1], colors[2],
                               colors[3]);
    if (Reused(key)) return;
    shapes::Quad(out(), xf_, corners, colors);
    Mark(key);
}

void Renderer::Polyline(std::span<const Vec2> pts, float thickness, Color c, bool closed, LineCap cap) {
    Polyline(pts, thickness, c, c, closed, cap);
}

void Renderer::Polyline(std::span<const Vec2> pts, float thickness, Color start, Color end, bool closed,
                        LineCap cap) {
    if (clipEmpty_ || (start.a <= 0 && end.a <= 0)) return;
    const uint64_t key = KeyOf(8, pts, thickness, start, end, closed, static_cast<int>(cap));
    if (Reused(key)) return;
    shapes::Polyline(out(), scratch_, xf_, pts.data(), static_cast<int>(pts.size()), thickness, start, end,
                     closed, cap, feather_);
    Mark(key);
}

void Renderer::Stroke(std::span<const Vec2> pts, std::span<const float> widths, std::span<const Color> colors,
                      LineCap cap) {
    // The shortest span decides: 5 points with 4 widths draw 4 points. Fewer than two points make
    // no line.
    size_t n = std::min({pts.size(), widths.size(), colors.size()});
    if (clipEmpty_ || n < 2) return;
    const uint64_t key = KeyOf(9, pts.first(n), widths.first(n), colors.first(n), static_cast<int>(cap));
    if (Reused(key)) return;
    // The square root of the determinant's size is the transform's average scale: stretching by 2
    // and 8 gives 4. The absolute value keeps mirrored transforms from producing a negative root.
    float scale = std::sqrt(std::fabs(xf_.a * xf_.d - xf_.b * xf_.c));
    // Points and widths are brought to pixels here, so shapes::Stroke gets no matrix, unlike the
    // other shape calls. The scratch vectors keep their capacity between calls.
    scratch_.strokePts.resize(n);
    scratch_.strokeHalfWidth.resize(n);
    for (size_t i = 0; i < n; ++i) {
        scratch_.strokePts[i] = xf_.Apply(pts[i]);
        scratch_.strokeHalfWidth[i] = widths[i] * 0.5f * scale;
    }
    shapes::Stroke(out(), scratch_, scratch_.strokePts.data(), scratch_.strokeHalfWidth.data(),
                   colors.data(), static_cast<int>(n), false, cap, feather_);
    Mark(key);
}

void Renderer::Triangles(std::span<const Vec2> pts, std::span<const Color> colors,
                         std::span<const int> indices) {
    if (clipEmpty_ || pts.empty()) return;
    const uint64_t key = KeyOf(10, pts, colors, indices);
    if (Reused(key)) return;
    DrawList& list = out();
    // Taken before adding vertices, because the caller's indices count from its own first point.
    // With 12 vertices in the list, indices 0, 1, 2 become 12, 13, 14.
    int base = static_cast<int>(list.vertices.size());
    int n = static_cast<int>(pts.size());
    // Points beyond the end of `colors` get a default Color.
    for (int i = 0; i < n; ++i)
        list.AddVertex(
            xf_.Apply(pts[static_cast<size_t>(i)]),
            ToSdlColor(static_cast<size_t>(i) < colors.size() ? colors[static_cast<size_t>(i)] : Color{}));
    // Leftover indices that do not fill a triangle are ignored: 7 indices make 2 triangles.
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        int a = indices[i], b = indices[i + 1], c = indices[i + 2];
        // An index outside the caller's points would reach another shape's vertices or run past
        // the list, so the whole triangle is skipped.
        if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
        list.AddTriangle(base + a, base + b, base + c);
    }
    Mark(key);
}

void Renderer::TexturedQuad(SDL_Texture* texture, Rect dst, Color tint, Rect uv) {
    if (!texture || Skip(tint)) return;
    // This quad does not join the batch, so earlier shapes must be drawn first to stay beneath it.
    // In retained mode Flush returns at once and the frame's list keeps the order.
    Flush();
    DrawList& list = retained_ ? frame_.list : batch_;
    // Corners in the order top-left, top-right, bottom-right, bottom-left of the image.
    bool world = space_ == DrawSpace::World;
    Vec2 corners[4] = {
        {dst.x, dst.y}, {dst.x + dst.w, dst.y}, {dst.x + dst.w, dst.y + dst.h}, {dst.x, dst.y + dst.h}};
    // World y points up, so the image's top edge belongs at dst.y + dst.h. For y = 0 and h = 2,
    // the swap pairs the top texture row with y = 2.
    if (world) {
        std::swap(corners[0], corners[3]);
        std::swap(corners[1], corners[2]);
    }
    const Vec2 tex[4] = {{uv.x, uv.y}, {uv.x + uv.w, uv.y}, {uv.x + uv.w, uv.y + uv.h}, {uv.x, uv.y + uv.h}};
    SDL_Color col = ToSdlColor(tint);
    texVerts_.clear();
    for (int i = 0; i < 4; ++i) {
        Vec2 p = xf_.Apply(corners[i]);
        texVerts_.push_back(SDL_Vertex{{p.x, p.y}, col, {tex[i].x, tex[i].y}});
    }
    static const int kIdx[6] = {0, 1, 2, 0, 2, 3};
    // A retained quad adds just its four vertices, without indices, and closes an item that
    // carries the clip and the texture.
    if (retained_) {
        list.vertices.insert(list.vertices.end(), texVerts_.begin(), texVerts_.end());
        frame_.CloseItem(clipRect(), texture);
        return;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer_, texture, texVerts_.data(), 4, kIdx, 6);
    // Offscreen textures also go through SDL's queue, so the next span fill has to sync before
    // writing over them.
    sdlPending_ = true;
    // Counted by hand because this draw bypasses the counting in Flush.
    ++stats_.batches;
    stats_.triangles += 2;
    stats_.vertices += 4;
}

// --- sorting layers -----------------------------------------------------------------------------

namespace {
// Built on first use, so it is ready even if called while other statics are being initialised. A
// layer's position is both its ID and its drawing rank: "Default" is 0 and "UI" is 1.
std::vector<std::string>& LayerTable() {
    static std::vector<std::string> table = {"Default", "UI"};
    return table;
}
} // namespace

int SortingLayers::NameToID(std::string_view name) {
    auto& t = LayerTable();
    for (size_t i = 0; i < t.size(); ++i)
        if (t[i] == name) return static_cast<int>(i);
    return -1;
}

// An unknown ID gives "Default". The reference points into the table, so adding a layer may
// invalidate it.
const std::string& SortingLayers::IDToName(int id) {
    auto& t = LayerTable();
    return id >= 0 && static_cast<size_t>(id) < t.size() ? t[static_cast<size_t>(id)] : t[0];
}

// Adding a known name returns its existing ID. A new layer goes last and therefore draws over the
// ones before it.
int SortingLayers::Add(std::string_view name) {
    int id = NameToID(name);
    if (id >= 0) return id;
    LayerTable().emplace_back(name);
    return count() - 1;
}

int SortingLayers::count() { return static_cast<int>(LayerTable().size()); }

// --- renderables and the service ----------------------------------------------------------------

namespace {
// Counts renderables as they are constructed, so ones with equal layer and order draw in creation
// order.
uint64_t nextDrawSequence = 1;
} // namespace

Renderable::Renderable() : sequence_(nextDrawSequence++) {}

Renderable::~Renderable() {
    // The service is found only at the first enabling, so an object that was never enabled has
    // nothing to leave.
    if (service_) service_->Remove(this);
}

void Renderable::SetSortingLayer(std::string_view name) {
    int id = SortingLayers::NameToID(name);
    if (id < 0) {
        LogWarning("unknown sorting layer \"" + std::string(name) + "\"; using \"Default\"");
        id = 0;
    }
    layer_ = id;
}

void Renderable::OnEnable() {
    // Registration happens once. Draw filters on the active state itself, so later enablings only
    // need the hook below.
    if (!service_) {
        service_ = &world()->Service<RenderService>();
        service_->Add(this);
    }
    OnRenderableEnable();
}

// Each list holds raw pointers, so the object must leave all three before it dies. Raising the
// edit count tells a running Update that its index may no longer be right.
void RenderService::Remove(Renderable* r) {
    renderables_.erase(std::remove(renderables_.begin(), renderables_.end(), r), renderables_.end());
    updaters_.erase(std::remove(updaters_.begin(), updaters_.end(), r), updaters_.end());
    ++updaterEdits_;
    queue_.erase(std::remove(queue_.begin(), queue_.end(), r), queue_.end());
}

void RenderService::AddCamera(Camera* c) {
    if (std::find(cameras_.begin(), cameras_.end(), c) == cameras_.end()) cameras_.push_back(c);
    // The new camera may outrank the cached one, so the choice is made again on the next request.
    mainKnown_ = false;
}

void RenderService::RemoveCamera(Camera* c) {
    cameras_.erase(std::remove(cameras_.begin(), cameras_.end(), c), cameras_.end());
    mainKnown_ = false;
}

// The first active camera tagged "MainCamera" wins; otherwise the first active one is taken. A
// separate flag marks the cache as filled, so finding no camera is remembered too.
Camera* RenderService::mainCamera() const {
    if (mainKnown_) return main_;
    Camera* first = nullptr;
    for (Camera* c : cameras_) {
        if (!c->isActiveAndEnabled()) continue;
        if (c->gameObject()->CompareTag("MainCamera")) {
            first = c;
            break;
        }
        if (!first) first = c;
    }
    main_ = first;
    mainKnown_ = true;
    return first;
}

void RenderService::OnObjectActiveChanged(GameObject& obj, bool active) {
    // updaters_ is kept sorted by updateOrder_, which the binary searches here and in Update
    // depend on. An order of 0 is passed over below.
    auto byOrder = [](const Renderable* x, uint64_t o) { return x->updateOrder_ < o; };
    for (const auto& c : obj.components()) {
        // The cheap flag test spares most other components the dynamic_cast.
        if (!(c->ticks() & kTickRender)) continue;
        auto* r = dynamic_cast<Renderable*>(c.get());
        if (!r || r->service_ != this || r->updateOrder_ == 0) continue;
        auto at = std::lower_bound(updaters_.begin(), updaters_.end(), r->updateOrder_, byOrder);
        // The search yields either the object itself or the place where it belongs. If it is
        // already as wanted, the edit count is left alone and a running pass is not disturbed.
        bool there = at != updaters_.end() && *at == r;
        if (active == there) continue;
        if (active)
            updaters_.insert(at, r);
        else
            updaters_.erase(at);
        ++updaterEdits_;
    }
}

void RenderService::Update(float dt) {
    // In order, each one's state read when its turn comes; one added during the pass is updated in
    // it too. An update may hide, show or destroy objects: the pass then goes on after the last
    // one it updated.
    size_t i = 0;
    while (i < updaters_.size()) {
        Renderable* r = updaters_[i];
        // Copied before the call because the update may destroy `r`, after which its order could
        // not be read.
        const uint64_t order = r->updateOrder_;
        const uint64_t edits = updaterEdits_;
        if (r->isActiveAndEnabled()) r->RenderUpdate(dt);
        if (edits == updaterEdits_) {
            ++i;
        } else {
            // Finds the first updater with a larger order. With orders 2, 5, 9, suppose 5 hides 2:
            // the list becomes 5, 9 and the search gives index 1, which is 9. A plain increment
            // would give 2 and skip it.
            auto after = std::upper_bound(updaters_.begin(), updaters_.end(), order,
                                          [](uint64_t o, const Renderable* x) { return o < x->updateOrder_; });
            i = static_cast<size_t>(after - updaters_.begin());
        }
    }
}

void RenderService::Draw(Renderer& r, const CameraView& view) {
    queue_.clear();
    for (Renderable* item : renderables_)
        if (item->isActiveAndEnabled()) queue_.push_back(item);
    // Keys are unique (the sequence breaks ties), so an unstable sort is still deterministic and,
    // unlike stable_sort, needs no buffer.
    std::sort(queue_.begin(), queue_.end(), [](const Renderable* a, const Renderable* b) {
        // Layer outweighs order: an item in layer 0 with order 5 is drawn before one in layer 1
        // with order -3, and so lies beneath it.
        if (a->layer_ != b->layer_) return a->layer_ < b->layer_;
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->sequence_ < b->sequence_;
    });
    r.SetCamera(view);
    // Indexed with the size read anew each turn, because Remove may erase from the queue while an
    // item renders, which would invalidate iterators.
    for (size_t i = 0; i < queue_.size(); ++i) {
        Renderable* item = queue_[i];
        if (item->drawSpace() == DrawSpace::World) {
            r.UseWorldSpace();
        } else {
            r.UseScreenSpace();
        }
        // Each item starts without the transform that the previous one may have left.
        r.ResetTransform();
        item->Render(r);
    }
    r.ResetTransform();
}

void RenderWorld(World& world, Renderer& r, bool clear) {
    RenderService& svc = world.Service<RenderService>();
    Camera* cam = svc.mainCamera();
    CameraView view;
    if (cam) {
        view = cam->View(r.width(), r.height());
    } else {
        // Without a camera the default view covers the full target, and the clear below falls back
        // to opaque black.
        view.viewport = {0, 0, static_cast<float>(r.width()), static_cast<float>(r.height())};
    }
    // Has to come before Draw, since clearing discards waiting triangles. With `clear` false the
    // drawing goes over what is already there.
    if (clear) r.Clear(cam ? cam->backgroundColor : Color{0, 0, 0, 1});
    svc.Draw(r, view);
    r.FinishFrame();
}

} // namespace engine
