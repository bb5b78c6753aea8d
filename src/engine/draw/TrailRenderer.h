#pragma once
// A fading strip behind a moving object: positions are recorded in the world's Update phase and
// live for `time` seconds. Width and colour go from start (at the object) to end (at `time` old).
// Storage is fixed once the trail is made, so flying arrows allocate nothing.
#include <vector>

#include "engine/draw/Renderer.h"

namespace engine {

class TrailRenderer : public Renderable {
  public:
    explicit TrailRenderer(int maxPoints = 128);

    float time = 0.5f;              // seconds a point lives
    float minVertexDistance = 0.1f; // world units between recorded points
    float startWidth = 0.1f, endWidth = 0.0f;
    Color startColor{1, 1, 1, 1}, endColor{1, 1, 1, 0};
    bool emitting = true; // false: records nothing, what is there fades out

    void Clear() { points_.clear(); }
    // Recorded points, oldest first (the live head at the object is not among them).
    int positionCount() const { return static_cast<int>(points_.size()); }
    Vec2 GetPosition(int index) const;
    int capacity() const { return capacity_; }

    void RenderUpdate(float dt) override;
    void Render(Renderer& r) override;

  private:
    struct Point {
        Vec2 pos;
        double born;
    };
    static double Now();
    void Expire(double now);

    int capacity_;
    std::vector<Point> points_;
    std::vector<Vec2> drawPts_;
    std::vector<float> drawWidths_;
    std::vector<Color> drawColors_;
};

} // namespace engine
