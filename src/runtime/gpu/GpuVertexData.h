#pragma once
#include <array>
#include <cstdint>

#include "runtime/Point.h"

namespace runtime {

// The four corners of a quad, eight values each: position x and y (values 0 and 1), colour red,
// green, blue and alpha in 0..1 (2 to 5), and texture coordinates u and v over the quad's own
// texture, 0..1 (6 and 7). Corner 0 is the top-left, 1 the top-right, 2 the bottom-left and 3 the
// bottom-right.
struct GpuVertexData {
  static constexpr int kVertices = 4;
  static constexpr int kValuesPerVertex = 8;

  std::array<double, kVertices * kValuesPerVertex> raw{};

  double* vertex(int i) { return raw.data() + i * kValuesPerVertex; }
  const double* vertex(int i) const { return raw.data() + i * kValuesPerVertex; }
  Point position(int i) const { return {vertex(i)[0], vertex(i)[1]}; }
  void setPosition(int i, double x, double y) {
    vertex(i)[0] = x;
    vertex(i)[1] = y;
  }
  Point texCoords(int i) const { return {vertex(i)[6], vertex(i)[7]}; }
  void setTexCoords(int i, double u, double v) {
    vertex(i)[6] = u;
    vertex(i)[7] = v;
  }
  // 0xRRGGBB and alpha of a corner.
  void setColor(int i, std::uint32_t rgb, double alpha = 1) {
    double* v = vertex(i);
    v[2] = ((rgb >> 16) & 0xFF) / 255.0;
    v[3] = ((rgb >> 8) & 0xFF) / 255.0;
    v[4] = (rgb & 0xFF) / 255.0;
    v[5] = alpha;
  }
};

}  // namespace runtime
