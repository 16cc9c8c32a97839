#include "runtime/gpu/GpuPainter.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "runtime/gpu/GpuCanvas.h"
#include "runtime/gpu/GpuColorMatrixFilter.h"
#include "runtime/gpu/GpuDisplayObject.h"
#include "runtime/gpu/GpuTexture.h"
#include "runtime/gpu/GpuVertexData.h"

namespace runtime {

struct GpuPainter::Batch {
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
  SDL_Texture* texture = nullptr;
  bool smoothing = false;
};

namespace {

Uint8 channel(double v) { return static_cast<Uint8>(std::lround(std::clamp(std::isnan(v) ? 0.0 : v, 0.0, 1.0) * 255)); }

}  // namespace

GpuPainter::GpuPainter(GpuCanvas& canvas) : canvas_(canvas), batch_(std::make_unique<Batch>()) {
  clip_ = {0, 0, static_cast<double>(canvas.width()), static_cast<double>(canvas.height())};
}

GpuPainter::~GpuPainter() { flush(); }

void GpuPainter::renderObject(const GpuDisplayObject& o, const Matrix& parent, double parentAlpha) {
  if (!o.visible()) return;
  double alpha = parentAlpha * o.alpha();
  if (!(alpha > 0)) return;
  Matrix m = o.transformationMatrix().then(parent);
  if (!m.drawable()) return;
  if (o.filter()) {
    renderFiltered(o, m, alpha);
  } else {
    o.renderContent(*this, m, alpha);
  }
}

void GpuPainter::drawQuad(const GpuVertexData& v, const Matrix& m, double alpha, const GpuTexture* texture,
                          bool smoothing) {
  SDL_Texture* sdl = nullptr;
  if (texture) {
    sdl = texture->sdlTexture(canvas_);
    if (!sdl) return;  // a disposed texture draws nothing
  }
  const bool software = canvas_.isSoftware();
  SDL_Vertex corner[4];
  float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
  for (int i = 0; i < 4; ++i) {
    Point d = m.transformPoint(v.position(i));
    // SDL's software renderer cuts positions to whole px; rounding first keeps them nearest.
    if (software) d = {std::floor(d.x + 0.5), std::floor(d.y + 0.5)};
    corner[i].position = {static_cast<float>(d.x), static_cast<float>(d.y)};
    minX = std::min(minX, corner[i].position.x);
    minY = std::min(minY, corner[i].position.y);
    maxX = std::max(maxX, corner[i].position.x);
    maxY = std::max(maxY, corner[i].position.y);
    const double* raw = v.vertex(i);
    corner[i].color = {channel(raw[2]), channel(raw[3]), channel(raw[4]), channel(raw[5] * alpha)};
    Point uv = texture ? texture->rootTexCoords(raw[6], raw[7]) : Point{raw[6], raw[7]};
    corner[i].tex_coord = {static_cast<float>(uv.x), static_cast<float>(uv.y)};
  }
  if (!(maxX > clip_.x && maxY > clip_.y && minX < clip_.right() && minY < clip_.bottom())) return;
  if (sdl != batch_->texture || smoothing != batch_->smoothing) {
    flush();
    batch_->texture = sdl;
    batch_->smoothing = smoothing;
  }
  int base = static_cast<int>(batch_->vertices.size());
  if (!software) {
    for (const SDL_Vertex& c : corner) batch_->vertices.push_back(c);
    for (int k : {0, 1, 2, 1, 3, 2}) batch_->indices.push_back(base + k);
    return;
  }
  if (texture) softwareTexCoords(corner, texture->rootPixelWidth(), texture->rootPixelHeight());
  // Six corners of their own: two triangles that share no index are never merged into a
  // rectangle copy, so every quad samples the same way.
  for (int k : {0, 1, 2, 1, 3, 2}) {
    batch_->vertices.push_back(corner[k]);
    batch_->indices.push_back(static_cast<int>(batch_->vertices.size()) - 1);
  }
}

// The software renderer takes each corner's texel as (int)(u x texture width) and draws a
// triangle from its smallest up to one less than its largest texel. Corners get their texel
// exactly (a quarter texel in), and those on the largest texel one more, so that every pixel
// centre samples the texel it covers, as nearest sampling should; the texture's two spare
// columns and rows keep those corners inside it.
void GpuPainter::softwareTexCoords(SDL_Vertex* corner, int width, int height) {
  if (width <= 0 || height <= 0) return;
  auto texel = [](float t, int size) {
    double x = static_cast<double>(t) * size;
    double r = std::round(x);
    return std::fabs(x - r) < 1e-3 ? r : std::floor(x);
  };
  double tx[4], ty[4];
  double minU = INFINITY, maxU = -INFINITY, minV = INFINITY, maxV = -INFINITY;
  for (int i = 0; i < 4; ++i) {
    tx[i] = texel(corner[i].tex_coord.x, width);
    ty[i] = texel(corner[i].tex_coord.y, height);
    minU = std::min(minU, tx[i]);
    maxU = std::max(maxU, tx[i]);
    minV = std::min(minV, ty[i]);
    maxV = std::max(maxV, ty[i]);
  }
  const double paddedW = width + 2, paddedH = height + 2;
  for (int i = 0; i < 4; ++i) {
    double x = tx[i] + (maxU > minU && tx[i] == maxU ? 1 : 0);
    double y = ty[i] + (maxV > minV && ty[i] == maxV ? 1 : 0);
    corner[i].tex_coord = {static_cast<float>((x + 0.25) / paddedW), static_cast<float>((y + 0.25) / paddedH)};
  }
}

void GpuPainter::flush() {
  Batch& b = *batch_;
  if (b.indices.empty()) return;
  if (SDL_Renderer* r = canvas_.renderer()) {
    if (b.texture) SDL_SetTextureScaleMode(b.texture, b.smoothing ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    SDL_RenderGeometry(r, b.texture, b.vertices.data(), static_cast<int>(b.vertices.size()), b.indices.data(),
                       static_cast<int>(b.indices.size()));
    ++drawCalls_;
  }
  b.vertices.clear();
  b.indices.clear();
}

// The object is drawn at full opacity into a target of its device bounds, read back, coloured
// by its filter on straight-alpha pixels, and drawn back at `alpha`.
void GpuPainter::renderFiltered(const GpuDisplayObject& o, const Matrix& m, double alpha) {
  SDL_Renderer* r = canvas_.renderer();
  if (!r) return;
  Rectangle device = m.transformRect(o.getBounds(&o));
  double x0 = std::floor(device.x) - 1, y0 = std::floor(device.y) - 1;
  Rectangle area{x0, y0, std::ceil(device.right()) + 1 - x0, std::ceil(device.bottom()) + 1 - y0};
  area = area.intersection(clip_);
  if (area.isEmpty()) return;
  const int ax = static_cast<int>(area.x), ay = static_cast<int>(area.y);
  const int w = static_cast<int>(std::ceil(area.width)), h = static_cast<int>(std::ceil(area.height));
  flush();
  SDL_Texture* target = canvas_.createTexture(w, h, SDL_TEXTUREACCESS_TARGET);
  if (!target) return;
  SDL_Texture* previous = SDL_GetRenderTarget(r);
  SDL_SetRenderTarget(r, target);
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(r, 0, 0, 0, 0);
  SDL_RenderClear(r);
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  {
    GpuPainter inner(canvas_);
    inner.clip_ = {0, 0, static_cast<double>(w), static_cast<double>(h)};
    o.renderContent(inner, m.then(Matrix::translation(-ax, -ay)), 1.0);
    inner.flush();
    drawCalls_ += inner.drawCalls_;
  }
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  bool read = SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4) == 0;
  SDL_SetRenderTarget(r, previous);
  canvas_.destroyTexture(target);
  if (!read) return;
  // Straight alpha blending into a transparent target leaves premultiplied colours.
  for (std::uint32_t& p : pixels) {
    std::uint32_t a = p >> 24;
    if (a == 0) {
      p = 0;
      continue;
    }
    if (a == 255) continue;
    auto un = [&](int shift) { return std::min<std::uint32_t>((((p >> shift) & 0xFF) * 255 + a / 2) / a, 255); };
    p = (a << 24) | (un(16) << 16) | (un(8) << 8) | un(0);
  }
  o.filter()->apply(pixels.data(), pixels.size());
  SDL_Texture* coloured = canvas_.createTexture(w, h, SDL_TEXTUREACCESS_STATIC);
  if (!coloured) return;
  SDL_UpdateTexture(coloured, nullptr, pixels.data(), w * 4);
  SDL_SetTextureAlphaMod(coloured, channel(alpha));
  SDL_Rect dst{ax, ay, w, h};
  SDL_RenderCopy(r, coloured, nullptr, &dst);
  ++drawCalls_;
  canvas_.destroyTexture(coloured);
}

}  // namespace runtime
