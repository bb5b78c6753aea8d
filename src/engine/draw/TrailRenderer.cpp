/*
 * Records an object's positions and strokes them as a strip that changes width and colour with
 * age. RenderUpdate drops expired points and appends new ones; Render turns the live ones into
 * parallel position, width and colour arrays without touching the recorded list. points_ stays in
 * order of birth, which both expiry and drawing rely on.
 */
#include "engine/draw/TrailRenderer.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace engine {

TrailRenderer::TrailRenderer(int maxPoints) : capacity_(std::max(2, maxPoints)) {
    points_.reserve(static_cast<size_t>(capacity_));
    // One slot more than the recorded points, for the live head that Render may add.
    drawPts_.reserve(static_cast<size_t>(capacity_) + 1);
    drawWidths_.reserve(static_cast<size_t>(capacity_) + 1);
    drawColors_.reserve(static_cast<size_t>(capacity_) + 1);
}

// The frame clock in exact ticks: a float of seconds loses the trail's resolution in long sessions.
double TrailRenderer::Now() { return TicksToSeconds(Time::ticks); }

Vec2 TrailRenderer::GetPosition(int index) const {
    return index >= 0 && index < positionCount() ? points_[static_cast<size_t>(index)].pos : Vec2{};
}

void TrailRenderer::Expire(double now) {
    // With points in order of birth, the first live one marks the end of the expired run.
    auto alive =
        std::find_if(points_.begin(), points_.end(), [&](const Point& p) { return now - p.born < time; });
    points_.erase(points_.begin(), alive);
}

void TrailRenderer::RenderUpdate(float) {
    double now = Now();
    // Comes before the emitting check so that a stopped trail still runs out.
    Expire(now);
    if (!emitting) return;
    Vec2 p = transform()->position().xy();
    if (!IsFinite(p)) return;
    if (!points_.empty() && Distance(points_.back().pos, p) < minVertexDistance) return;
    // Dropping the oldest point first keeps the size within the reserved storage.
    if (static_cast<int>(points_.size()) >= capacity_) points_.erase(points_.begin());
    points_.push_back({p, now});
}

void TrailRenderer::Render(Renderer& r) {
    double now = Now();
    drawPts_.clear();
    drawWidths_.clear();
    drawColors_.clear();
    auto add = [&](Vec2 p, double born) {
        // With a lifetime of 0.5 s, an age of 0.25 s gives t = 0.5, halfway from start to end.
        float t = time > 0 ? Clamp01(static_cast<float>((now - born) / time)) : 1.0f;
        drawPts_.push_back(p);
        drawWidths_.push_back(Lerp(startWidth, endWidth, t));
        drawColors_.push_back(Lerp(startColor, endColor, t));
    };
    for (const Point& p : points_)
        if (now - p.born < time) add(p.pos, p.born);
    if (emitting && !drawPts_.empty()) {
        Vec2 head = transform()->position().xy();
        // A head born now gets t = 0, the start width and colour; one almost on the last point is
        // skipped, as it would add a segment of next to no length.
        if (Distance(head, drawPts_.back()) > 1e-4f) add(head, now);
    }
    if (drawPts_.size() >= 2) r.Stroke(drawPts_, drawWidths_, drawColors_, LineCap::Butt);
}

} // namespace engine
