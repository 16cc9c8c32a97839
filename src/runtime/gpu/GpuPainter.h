#pragma once
#include <memory>

#include "runtime/Matrix.h"
#include "runtime/Rectangle.h"

struct SDL_Texture;
struct SDL_Vertex;

namespace runtime {

class GpuCanvas;
class GpuDisplayObject;
class GpuTexture;
struct GpuVertexData;

// Draws GPU-layer objects onto a canvas, back to front. Quads of the same texture and sampling
// that follow one another go to the renderer as one batch of triangles (on the software
// renderer, upright rectangles go as copies); an object with a
// filter is drawn into an off-screen target first, coloured there and drawn back. Invisible
// objects, objects at alpha 0, singular transforms and quads outside the canvas are skipped.
// Flushes on destruction.
class GpuPainter {
 public:
  explicit GpuPainter(GpuCanvas& canvas);
  ~GpuPainter();
  GpuPainter(const GpuPainter&) = delete;
  GpuPainter& operator=(const GpuPainter&) = delete;

  // Draws `o` (its transform, alpha and filter included) under its parent's device matrix and
  // opacity.
  void renderObject(const GpuDisplayObject& o, const Matrix& parent, double parentAlpha);
  // One quad (corners 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right) through `m` at
  // opacity `alpha`, of `texture` (null: plain colour).
  void drawQuad(const GpuVertexData& v, const Matrix& m, double alpha, const GpuTexture* texture, bool smoothing);
  // Sends the pending batch to the renderer.
  void flush();
  // Batches sent so far.
  int drawCalls() const { return drawCalls_; }

 private:
  struct Batch;
  void renderFiltered(const GpuDisplayObject& o, const Matrix& m, double alpha);
  bool copyRectangle(const SDL_Vertex* corner, SDL_Texture* sdl, const GpuTexture* texture);
  static void softwareTexCoords(SDL_Vertex* corner, int width, int height);

  GpuCanvas& canvas_;
  std::unique_ptr<Batch> batch_;
  Rectangle clip_;
  int drawCalls_ = 0;
};

}  // namespace runtime
