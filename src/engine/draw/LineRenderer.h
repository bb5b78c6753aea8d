#pragma once
// A line through a list of points, in world space or in the object's own space (the bowstring
// switches between the two). Width and colour run from start to end along the line's length; widths
// are world units and ignore the transform's scale.
#include <span>
#include <vector>

#include "engine/draw/Renderer.h"

namespace engine {

class LineRenderer : public Renderable {
  public:
    bool useWorldSpace = true;
    bool loop = false; // joins the last point to the first (drawn with the start width and colour)
    float startWidth = 0.1f, endWidth = 0.1f;
    Color startColor{1, 1, 1, 1}, endColor{1, 1, 1, 1};
    LineCap cap = LineCap::Butt;

    int positionCount() const { return static_cast<int>(positions_.size()); }
    void SetPositionCount(int n);
    void SetPosition(int index, Vec3 p); // ignored out of range
    Vec3 GetPosition(int index) const;
    void SetPositions(std::span<const Vec3> points);
    void SetWidth(float w) { startWidth = endWidth = w; }
    void SetColor(Color c) { startColor = endColor = c; }

    void Render(Renderer& r) override;

  private:
    std::vector<Vec3> positions_;
    std::vector<Vec2> points_;
    std::vector<float> widths_;
    std::vector<Color> colors_;
};

} // namespace engine
