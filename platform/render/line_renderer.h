// LineRenderer: a line through two or more points.
//
//   {"type": "LineRenderer", "positions": [[0, 0, 0], [1, 2, 0]], "startWidth": 0.05,
//    "endWidth": 0.05, "startColor": [1, 1, 1, 1], "endColor": [1, 1, 1, 1], "useWorldSpace": true}
//
// Points are world positions (or, with useWorldSpace off, local to the object). The width in
// world units runs from startWidth at the first point to endWidth at the last, and so does the
// colour, along the line's length. Fewer than two points draw nothing.
#pragma once

#include <vector>

#include "platform/render/render_component.h"

namespace fh {

class LineRenderer : public RenderComponent {
  FH_COMPONENT(LineRenderer, RenderComponent)
 public:
  std::vector<Vec3> positions;
  float startWidth = 0.1f;
  float endWidth = 0.1f;
  Color startColor = Color::White();
  Color endColor = Color::White();
  bool useWorldSpace = true;

  int positionCount() const { return int(positions.size()); }
  /// Grows or cuts the list (new points at the origin).
  void setPositionCount(int n);
  /// Out of range indices are ignored.
  void SetPosition(int index, Vec3 p);
  Vec3 GetPosition(int index) const;
  void SetPositions(std::vector<Vec3> points) { positions = std::move(points); }

  Bounds bounds() const override;
  bool boundsCoverDrawing() const override { return true; }
  void Draw(DrawContext& ctx) override;

 private:
  Vec3 world(Vec3 p) const;
  std::vector<Vertex> vertices_;
  std::vector<int> indices_;
};

}  // namespace fh
