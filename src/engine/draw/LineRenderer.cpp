/*
 * Draws a list of points as one stroke. Render brings the points into points_, then sends them as
 * a closed loop, as a plain polyline when both ends match, or with a width and colour worked out
 * for each point. It sets no transform of its own and relies on the reset that RenderService::Draw
 * does before each item.
 */
#include "engine/draw/LineRenderer.h"

namespace engine {

void LineRenderer::SetPositionCount(int n) { positions_.resize(static_cast<size_t>(std::max(0, n))); }

void LineRenderer::SetPosition(int index, Vec3 p) {
    if (index >= 0 && index < positionCount()) positions_[static_cast<size_t>(index)] = p;
}

Vec3 LineRenderer::GetPosition(int index) const {
    return index >= 0 && index < positionCount() ? positions_[static_cast<size_t>(index)] : Vec3{};
}

void LineRenderer::SetPositions(std::span<const Vec3> points) {
    positions_.assign(points.begin(), points.end());
}

void LineRenderer::Render(Renderer& r) {
    size_t n = positions_.size();
    if (n < 2) return;
    // Points go to world space by hand so that widths stay in world units.
    const Affine& m = transform()->LocalToWorld();
    points_.resize(n);
    for (size_t i = 0; i < n; ++i)
        points_[i] = useWorldSpace ? positions_[i].xy() : m.Apply(positions_[i].xy());
    if (loop) {
        r.Polyline(points_, startWidth, startColor, startColor, true, LineCap::Butt);
        return;
    }
    if (startWidth == endWidth && startColor == endColor) {
        r.Polyline(points_, startWidth, startColor, false, cap);
        return;
    }
    // Each point's blend follows distance, not index: points at x = 0, 1 and 4 get t = 0, 0.25 and
    // 1. When all points coincide, t stays 0.
    float total = 0;
    for (size_t i = 1; i < n; ++i) total += Distance(points_[i], points_[i - 1]);
    widths_.resize(n);
    colors_.resize(n);
    float run = 0;
    for (size_t i = 0; i < n; ++i) {
        if (i > 0) run += Distance(points_[i], points_[i - 1]);
        float t = total > 0 ? run / total : 0.0f;
        widths_[i] = Lerp(startWidth, endWidth, t);
        colors_[i] = Lerp(startColor, endColor, t);
    }
    r.Stroke(points_, widths_, colors_, cap);
}

} // namespace engine
