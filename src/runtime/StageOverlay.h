#pragma once
#include <cstdint>

#include "runtime/CHandles.h"
#include "runtime/Matrix.h"

namespace runtime {

// A display layer drawn beneath the stage's display list and over the stage's colour (the GPU
// display layer): into a picture's pixels for screenshots and headless runs, or through the
// window's renderer; the display list's frame then goes over it. It sees the stage's pointer
// and touch input (in stage px) after the stage has handled it.
class StageOverlay {
 public:
  virtual ~StageOverlay() = default;

  // Draws over the opaque ARGB32 picture, in place.
  virtual void drawOverFrame(cairo_surface_t* frame) = 0;
  // Draws through `renderer`, stage px mapped to its output by `stageToDevice`.
  virtual void drawToRenderer(SDL_Renderer* renderer, const Matrix& stageToDevice) = 0;
  // The renderer given to drawToRenderer is about to be destroyed.
  virtual void rendererClosing(SDL_Renderer* renderer) = 0;

  virtual void pointerMove(double x, double y) = 0;
  virtual void pointerButton(bool down, double x, double y) = 0;
  virtual void touchBegin(std::int64_t finger, double x, double y) = 0;
  virtual void touchMove(std::int64_t finger, double x, double y) = 0;
  virtual void touchEnd(std::int64_t finger, double x, double y) = 0;
};

}  // namespace runtime
