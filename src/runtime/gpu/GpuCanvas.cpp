/*
 * Wraps one SDL renderer, borrowed or made over a pixel surface, and owns the textures created
 * through it. Each constructor ends in enroll(), which gives the canvas a serial number and lists
 * it in a global table, so a holder of the serial can later ask whether the canvas still exists.
 * Without a renderer the canvas is still listed, but its drawing and reading calls do nothing or
 * return zero or null.
 */
#include "runtime/gpu/GpuCanvas.h"

#include <SDL.h>

#include <algorithm>
#include <string>
#include <unordered_map>

#include "runtime/Log.h"

namespace runtime {
namespace {

std::unordered_map<std::uint64_t, GpuCanvas*>& canvases() {
  static auto* table = new std::unordered_map<std::uint64_t, GpuCanvas*>();
  return *table;
}

// Starts at 1, so 0, the field's default, never names a canvas.
std::uint64_t nextSerial = 1;

}  // namespace

GpuCanvas::GpuCanvas(SDL_Renderer* renderer) : renderer_(renderer) { enroll(); }

GpuCanvas::GpuCanvas(int width, int height) {
  // SDL needs a real surface here, so a zero or negative size is raised to 1 px.
  surface_.reset(
      SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32, SDL_PIXELFORMAT_ARGB8888));
  if (surface_) {
    SDL_FillRect(surface_.get(), nullptr, 0);
    ownedRenderer_.reset(SDL_CreateSoftwareRenderer(surface_.get()));
  }
  renderer_ = ownedRenderer_.get();
  if (!renderer_) trace(std::string("GPU layer: no software renderer: ") + SDL_GetError());
  enroll();
}

GpuCanvas::GpuCanvas(void* pixels, int width, int height, int stride) {
  // Wraps the caller's memory without copying or clearing it, so drawing changes those pixels
  // directly.
  surface_.reset(SDL_CreateRGBSurfaceWithFormatFrom(pixels, width, height, 32, stride, SDL_PIXELFORMAT_ARGB8888));
  if (surface_) ownedRenderer_.reset(SDL_CreateSoftwareRenderer(surface_.get()));
  renderer_ = ownedRenderer_.get();
  if (!renderer_) trace(std::string("GPU layer: no software renderer: ") + SDL_GetError());
  enroll();
}

void GpuCanvas::enroll() {
  serial_ = nextSerial++;
  canvases()[serial_] = this;
  if (!renderer_) return;
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_RendererInfo info;
  software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && SDL_strcmp(info.name, "software") == 0;
}

GpuCanvas::~GpuCanvas() {
  canvases().erase(serial_);
  textures_.clear();  // before the renderer that made them
}

// Gives null once the canvas is destroyed, where a kept pointer would dangle.
GpuCanvas* GpuCanvas::find(std::uint64_t serial) {
  auto it = canvases().find(serial);
  return it == canvases().end() ? nullptr : it->second;
}

int GpuCanvas::width() const {
  int w = 0, h = 0;
  if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
  return w;
}

int GpuCanvas::height() const {
  int w = 0, h = 0;
  if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
  return h;
}

void GpuCanvas::clear(std::uint32_t argb) {
  if (!renderer_) return;
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  // Splits the colour into SDL's red, green, blue, alpha order: 0x80FF0000 becomes 255, 0, 0, 128.
  SDL_SetRenderDrawColor(renderer_, (argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF, argb >> 24);
  SDL_RenderClear(renderer_);
  // Restores the mode set in enroll(), which later drawing relies on.
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

std::uint32_t GpuCanvas::getPixel32(int x, int y) const {
  if (!renderer_ || x < 0 || y < 0 || x >= width() || y >= height()) return 0;
  std::uint32_t pixel = 0;
  SDL_Rect r{x, y, 1, 1};
  // The row pitch is 4 bytes because one pixel is read. A failed read gives 0, the same value as a
  // transparent black pixel.
  if (SDL_RenderReadPixels(renderer_, &r, SDL_PIXELFORMAT_ARGB8888, &pixel, 4) != 0) return 0;
  return pixel;
}

SDL_Texture* GpuCanvas::createTexture(int width, int height, int access) {
  if (!renderer_) return nullptr;
  SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, access, width, height);
  if (!t) {
    trace(std::string("GPU layer: no texture of ") + std::to_string(width) + " x " + std::to_string(height) + ": " +
          SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  // The map takes ownership under the raw pointer, which callers only borrow.
  textures_.emplace(t, SdlTexture(t));
  return t;
}

void GpuCanvas::destroyTexture(SDL_Texture* texture) {
  // Erasing the entry frees the texture; a pointer not in the map is ignored.
  textures_.erase(texture);
}

}  // namespace runtime
