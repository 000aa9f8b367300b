#pragma once
// A line through world points, with a width along the line and a colour gradient.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class LineRenderer : public Component {
  public:
    std::vector<Vec3> points;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Gradient colorGradient;
    int sortingLayer = 0;
    int orderInLayer = 0;

    int PositionCount() const { return static_cast<int>(points.size()); }
    void SetPositionCount(int n) { points.resize(n < 0 ? 0 : static_cast<size_t>(n)); }
    void SetPosition(int i, const Vec3& p) {
        if (i >= 0 && i < PositionCount()) points[static_cast<size_t>(i)] = p;
    }
    Vec3 GetPosition(int i) const { return points.at(static_cast<size_t>(i)); }
    void SetPositions(std::vector<Vec3> p) { points = std::move(p); }
};

}  // namespace engine
