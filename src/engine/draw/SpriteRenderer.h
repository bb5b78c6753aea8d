#pragma once
// A vector shape drawn at its object's transform: the stage's sprites (limbs, heads, bows, hills,
// icons). Scale and mirroring come from the transform; flipX/flipY mirror about the local origin.
#include <vector>

#include "engine/draw/Renderer.h"

namespace engine {

enum class ShapeKind : uint8_t { Circle, Box, RoundedBox, Capsule, Polygon, Arc, Ring, Gradient };

struct Shape {
    ShapeKind kind = ShapeKind::Box;
    Vec2 center{};          // the shape's offset from the local origin
    Vec2 size{1, 1};        // Box, RoundedBox, Gradient: full width and height
    float radius = 0.5f;    // Circle; Ring and Arc: radius of the band's centre; RoundedBox: corner radius
    float thickness = 0.1f; // Ring, Arc, Capsule: full thickness
    Vec2 a{0, 0}, b{0, -1}; // Capsule: its two ends, relative to `center`
    float startAngle = 0, endAngle = 180; // Arc: degrees, counter-clockwise
    LineCap cap = LineCap::Round;         // Arc ends
    std::vector<Vec2> points;             // Polygon: convex, relative to `center`
    Color bottomColor{1, 1, 1, 1};        // Gradient: the bottom edge (the renderer's colour is the top)

    static Shape Circle(float radius, Vec2 center = {});
    static Shape Box(Vec2 size, Vec2 center = {});
    static Shape RoundedBox(Vec2 size, float cornerRadius, Vec2 center = {});
    static Shape Capsule(Vec2 a, Vec2 b, float thickness);
    static Shape Polygon(std::vector<Vec2> convexPoints, Vec2 center = {});
    static Shape Arc(float radius, float startDeg, float endDeg, float thickness,
                     LineCap cap = LineCap::Round);
    static Shape Ring(float radius, float thickness, Vec2 center = {});
    static Shape Gradient(Vec2 size, Color bottom, Vec2 center = {});
};

// One shape of a picture made of several, with its colour: an interface image's parts (in a unit
// box over the element's rect) or a skeleton attachment's (in the attachment's space).
struct ShapePart {
    Shape shape;
    Color color{1, 1, 1, 1};
};

// Draws `shape` in the renderer's current space and transform, with `color` (for a gradient, the top;
// its bottom colour's alpha is multiplied by color.a so fades reach both ends).
void DrawShape(Renderer& r, const Shape& shape, Color color);

class SpriteRenderer : public Renderable {
  public:
    SpriteRenderer() = default;
    explicit SpriteRenderer(Shape s, Color c = {}) : shape(std::move(s)), color(c) {}

    Shape shape;
    Color color{1, 1, 1, 1};
    bool flipX = false;
    bool flipY = false;

    void Render(Renderer& r) override;
};

} // namespace engine
