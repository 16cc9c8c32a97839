/*
 * Keeps four corners, each with position, texture coordinates and colour, and answers bounds, hit
 * tests and drawing from them. Bounds are worked out afresh from the transformed corners at every
 * call, so moved corners need no cache cleared here.
 */
#include "runtime/gpu/GpuQuad.h"

#include <algorithm>
#include <cmath>

#include "runtime/gpu/GpuPainter.h"

namespace runtime {

GpuQuad::GpuQuad(double width, double height, std::uint32_t color) {
  for (int i = 0; i < GpuVertexData::kVertices; ++i) vertexData_.setColor(i, color, 1);
  // Ends in onVertexDataChanged, a virtual call that during construction reaches only this class's
  // own version, not a subclass's.
  setRectangle(width, height);
}

void GpuQuad::setRectangle(double width, double height) {
  vertexData_.setPosition(0, 0, 0);
  vertexData_.setPosition(1, width, 0);
  vertexData_.setPosition(2, 0, height);
  vertexData_.setPosition(3, width, height);
  vertexData_.setTexCoords(0, 0, 0);
  vertexData_.setTexCoords(1, 1, 0);
  vertexData_.setTexCoords(2, 0, 1);
  vertexData_.setTexCoords(3, 1, 1);
  onVertexDataChanged();
}

std::uint32_t GpuQuad::color() const {
  const double* v = vertexData_.vertex(0);
  // Clamping comes first because corner colours may lie outside 0 to 1; 0.5 becomes 127.5 and
  // rounds to 128.
  auto byte = [](double c) { return static_cast<std::uint32_t>(std::lround(std::clamp(c, 0.0, 1.0) * 255)); };
  return (byte(v[2]) << 16) | (byte(v[3]) << 8) | byte(v[4]);
}

void GpuQuad::setColor(std::uint32_t rgb) {
  // Passes each corner's own sixth value back in, so recolouring leaves it as it was.
  for (int i = 0; i < GpuVertexData::kVertices; ++i) vertexData_.setColor(i, rgb, vertexData_.vertex(i)[5]);
}

Rectangle GpuQuad::getBounds(const GpuDisplayObject* target) const {
  Matrix m = getTransformationMatrix(target);
  double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
  for (int i = 0; i < GpuVertexData::kVertices; ++i) {
    Point p = m.transformPoint(vertexData_.position(i));
    minX = std::min(minX, p.x);
    minY = std::min(minY, p.y);
    maxX = std::max(maxX, p.x);
    maxY = std::max(maxY, p.y);
  }
  return {minX, minY, maxX - minX, maxY - minY};
}

GpuDisplayObject* GpuQuad::hitTest(Point local) {
  if (!visible() || !touchable()) return nullptr;
  // The test uses the upright box around the corners in the quad's own coordinates.
  Rectangle b = getBounds(this);
  return b.contains(local.x, local.y) ? this : nullptr;
}

void GpuQuad::renderContent(GpuPainter& painter, const Matrix& m, double alpha) const {
  painter.drawQuad(vertexData_, m, alpha, drawnTexture(), drawnSmoothly());
}

}  // namespace runtime
