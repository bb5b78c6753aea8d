/*
 * Describes vector shapes as tagged records and draws them through a Renderer. Each factory starts
 * from the field defaults, sets the tag and fills in what that kind needs; DrawShape then switches
 * on the tag and reads the matching fields. SpriteRenderer::Render sets its object's transform on
 * the renderer first, so DrawShape can work in local coordinates.
 */
#include "engine/draw/SpriteRenderer.h"

namespace engine {

Shape Shape::Circle(float radius, Vec2 center) {
    Shape s;
    s.kind = ShapeKind::Circle;
    s.radius = radius;
    s.center = center;
    return s;
}

Shape Shape::Box(Vec2 size, Vec2 center) {
    Shape s;
    s.kind = ShapeKind::Box;
    s.size = size;
    s.center = center;
    return s;
}

Shape Shape::RoundedBox(Vec2 size, float cornerRadius, Vec2 center) {
    Shape s = Box(size, center);
    // Box has already set its own tag; without this overwrite DrawShape would take the plain
    // rectangle path and ignore the corner radius.
    s.kind = ShapeKind::RoundedBox;
    s.radius = cornerRadius;
    return s;
}

// Leaves center at its default of zero. Setting it later moves both ends, since DrawShape adds it
// to each.
Shape Shape::Capsule(Vec2 a, Vec2 b, float thickness) {
    Shape s;
    s.kind = ShapeKind::Capsule;
    s.a = a;
    s.b = b;
    s.thickness = thickness;
    return s;
}

Shape Shape::Polygon(std::vector<Vec2> convexPoints, Vec2 center) {
    Shape s;
    s.kind = ShapeKind::Polygon;
    s.points = std::move(convexPoints);
    s.center = center;
    return s;
}

Shape Shape::Arc(float radius, float startDeg, float endDeg, float thickness, LineCap cap) {
    Shape s;
    s.kind = ShapeKind::Arc;
    s.radius = radius;
    s.startAngle = startDeg;
    s.endAngle = endDeg;
    s.thickness = thickness;
    s.cap = cap;
    return s;
}

Shape Shape::Ring(float radius, float thickness, Vec2 center) {
    Shape s;
    s.kind = ShapeKind::Ring;
    s.radius = radius;
    s.thickness = thickness;
    s.center = center;
    return s;
}

Shape Shape::Gradient(Vec2 size, Color bottom, Vec2 center) {
    Shape s = Box(size, center);
    s.kind = ShapeKind::Gradient;
    s.bottomColor = bottom;
    return s;
}

void DrawShape(Renderer& r, const Shape& s, Color c) {
    switch (s.kind) {
    case ShapeKind::Circle:
        r.Circle(s.center, s.radius, c);
        break;
    case ShapeKind::Box:
        r.FillRect(Rect::Centered(s.center, s.size), c);
        break;
    case ShapeKind::RoundedBox:
        r.RoundedRect(Rect::Centered(s.center, s.size), s.radius, c);
        break;
    case ShapeKind::Capsule:
        r.Capsule(s.center + s.a, s.center + s.b, s.thickness, c);
        break;
    case ShapeKind::Polygon: {
        if (s.center == Vec2{}) {
            r.Polygon(s.points, c);
        } else {
            // The points are relative to the centre, so the translation is multiplied on the right
            // and applies to them first. The saved transform is put back because later drawing
            // would otherwise be shifted too.
            Affine keep = r.transform();
            r.SetTransform(keep * Affine{1, 0, 0, 1, s.center.x, s.center.y});
            r.Polygon(s.points, c);
            r.SetTransform(keep);
        }
        break;
    }
    case ShapeKind::Arc:
        r.Arc(s.center, s.radius, s.startAngle, s.endAngle, s.thickness, c, s.cap);
        break;
    case ShapeKind::Ring:
        r.Ring(s.center, s.radius, s.thickness, c);
        break;
    case ShapeKind::Gradient: {
        // The top is the high-y edge in the world and the low-y edge on the screen.
        Color bottom = s.bottomColor.WithAlpha(s.bottomColor.a * c.a);
        if (r.space() == DrawSpace::World) {
            r.GradientRect(Rect::Centered(s.center, s.size), bottom, c);
        } else {
            r.GradientRect(Rect::Centered(s.center, s.size), c, bottom);
        }
        break;
    }
    }
}

void SpriteRenderer::Render(Renderer& r) {
    Affine m = transform()->LocalToWorld();
    // Multiplying on the right mirrors in local space, before the object's own transform, so the
    // shape's offset flips as well: with flipX a centre at (2, 0) is drawn at (-2, 0).
    if (flipX || flipY) m = m * Affine{flipX ? -1.0f : 1.0f, 0, 0, flipY ? -1.0f : 1.0f, 0, 0};
    r.SetTransform(m);
    DrawShape(r, shape, color);
}

} // namespace engine
