#pragma once
#include <cstdint>

#include "runtime/gpu/GpuDisplayObject.h"
#include "runtime/gpu/GpuVertexData.h"

namespace runtime {

class GpuTexture;

// A four-cornered piece of colour (or, in GpuImage, of a texture) drawn as two triangles, so
// its corners may be moved anywhere. Write the corners through vertexData() and then call
// onVertexDataChanged(). Hit tests and bounds follow the corners.
class GpuQuad : public GpuDisplayObject {
 public:
  // A width x height rectangle at the origin, of colour 0xRRGGBB.
  explicit GpuQuad(double width = 0, double height = 0, std::uint32_t color = 0xFFFFFF);

  // The colour of corner 0; setting it colours every corner.
  std::uint32_t color() const;
  void setColor(std::uint32_t rgb);
  GpuVertexData& vertexData() { return vertexData_; }
  const GpuVertexData& vertexData() const { return vertexData_; }
  // To be called after the corners were written.
  virtual void onVertexDataChanged() {}
  // The corners as a rectangle (0, 0, width, height), texture coordinates over the whole texture.
  void setRectangle(double width, double height);

  Rectangle getBounds(const GpuDisplayObject* target) const override;
  GpuDisplayObject* hitTest(Point local) override;
  void renderContent(GpuPainter& painter, const Matrix& m, double alpha) const override;

 protected:
  // The texture drawn on the quad, or null for plain colour.
  virtual const GpuTexture* drawnTexture() const { return nullptr; }
  virtual bool drawnSmoothly() const { return false; }

 private:
  GpuVertexData vertexData_;
};

}  // namespace runtime
