#pragma once
#include <cstdint>
#include <unordered_map>

#include "runtime/CHandles.h"

namespace runtime {

// Where the GPU display layer draws: one SDL renderer. Either a window's renderer (not owned;
// destroy the canvas before it), or a software renderer over pixels of the canvas's own or of
// the caller's (ARGB8888 rows). Blending is straight alpha: drawn over an opaque frame the
// result is exact. The SDL textures the layer makes for a canvas belong to it and are freed with
// it. Main thread only.
class GpuCanvas {
 public:
  // Draws through `renderer`, which must outlive the canvas.
  explicit GpuCanvas(SDL_Renderer* renderer);
  // A software renderer over width x height transparent pixels of its own (1 px at least).
  GpuCanvas(int width, int height);
  // A software renderer over the caller's ARGB8888 pixels (`stride` bytes a row), which must
  // outlive the canvas.
  GpuCanvas(void* pixels, int width, int height, int stride);
  ~GpuCanvas();
  GpuCanvas(const GpuCanvas&) = delete;
  GpuCanvas& operator=(const GpuCanvas&) = delete;

  // Null when the renderer could not be made (the canvas then draws nothing).
  SDL_Renderer* renderer() const { return renderer_; }
  // SDL's software renderer, which places corners on whole px and samples textures nearest.
  bool isSoftware() const { return software_; }
  // The output size in px.
  int width() const;
  int height() const;
  // Sets every output pixel to 0xAARRGGBB.
  void clear(std::uint32_t argb = 0);
  // 0xAARRGGBB (straight alpha) of one output pixel; 0 outside the output.
  std::uint32_t getPixel32(int x, int y) const;

  // runtime-internal: textures made for this canvas, freed with it; a canvas is known by a
  // serial number that is never reused.
  std::uint64_t serial() const { return serial_; }
  static GpuCanvas* find(std::uint64_t serial);
  // `access` is an SDL_TextureAccess; null when SDL refuses.
  SDL_Texture* createTexture(int width, int height, int access);
  void destroyTexture(SDL_Texture* texture);

 private:
  void enroll();

  // Destroyed in reverse order: the textures, then the renderer, then the pixels it drew into.
  SdlSurface surface_;
  SdlRenderer ownedRenderer_;
  SDL_Renderer* renderer_ = nullptr;  // ownedRenderer_, or the window's
  bool software_ = false;
  std::uint64_t serial_ = 0;
  std::unordered_map<SDL_Texture*, SdlTexture> textures_;  // looked up only, never walked in order
};

}  // namespace runtime
