#pragma once
// Triangles waiting to be drawn, and the span rasterizer that draws untextured ones straight into a
// 32-bit surface. SDL's own software triangle path costs several milliseconds for one full-screen
// quad, far too slow for a 1280x720 frame, so the offscreen renderer fills spans itself; windows
// hand the same vertices to SDL_RenderGeometry.
#include <SDL.h>

#include <vector>

#include "engine/core/Math.h"

namespace engine {

inline SDL_Color ToSdlColor(Color c) {
    auto ch = [](float v) { return static_cast<Uint8>(Clamp01(v) * 255.0f + 0.5f); };
    return {ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
}

struct DrawList {
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;

    bool empty() const { return indices.empty(); }
    void Clear() {
        vertices.clear();
        indices.clear();
    }
    int AddVertex(Vec2 p, SDL_Color c, Vec2 uv = {}) {
        vertices.push_back(SDL_Vertex{{p.x, p.y}, c, {uv.x, uv.y}});
        return static_cast<int>(vertices.size()) - 1;
    }
    void AddTriangle(int a, int b, int c) {
        indices.push_back(a);
        indices.push_back(b);
        indices.push_back(c);
    }
    void AddQuad(int a, int b, int c, int d) { // a-b-c-d around the quad
        AddTriangle(a, b, c);
        AddTriangle(a, c, d);
    }
};

// Fills the list's triangles into `surface` (32 bits per pixel, any channel order) with straight
// alpha blending, pixel centres at +0.5 and a half-open coverage rule so triangles sharing an edge
// never blend a pixel twice. `clip` is in surface pixels. Texture coordinates are ignored.
void RasterizeTriangles(SDL_Surface* surface, const SDL_Rect& clip, const DrawList& list);
// The same for part of a list, writing only the pixels inside `limit` (each exactly as a draw
// without it would make them): how a damaged region is drawn again.
void RasterizeTriangles(SDL_Surface* surface, const SDL_Rect& clip, const SDL_Rect& limit,
                        const SDL_Vertex* vertices, int vertexCount, const int* indices, int indexCount);

} // namespace engine
