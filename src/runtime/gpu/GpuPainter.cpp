#include "runtime/gpu/GpuPainter.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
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
  if (copyRectangle(corner, sdl, texture)) return;
  if (texture) softwareTexCoords(corner, texture->rootPixelWidth(), texture->rootPixelHeight());
  // Six corners of their own: two triangles that share no index are never merged into a
  // rectangle copy, so every quad samples the same way.
  for (int k : {0, 1, 2, 1, 3, 2}) {
    batch_->vertices.push_back(corner[k]);
    batch_->indices.push_back(static_cast<int>(batch_->vertices.size()) - 1);
  }
}

// An upright rectangle of whole texels in one colour, drawn at its own size, goes to the software
// renderer as a copy (a blit), much faster than two textured triangles. (SDL's stretched blits
// blend wrongly, so scaled rectangles stay triangles.) False when the quad is anything else; the
// pending batch is sent first, to keep the drawing order.
bool GpuPainter::copyRectangle(const SDL_Vertex* c, SDL_Texture* sdl, const GpuTexture* texture) {
  const SDL_FPoint p0 = c[0].position, p1 = c[1].position, p2 = c[2].position, p3 = c[3].position;
  if (p0.y != p1.y || p2.y != p3.y || p0.x != p2.x || p1.x != p3.x || !(p1.x > p0.x) || !(p2.y > p0.y)) return false;
  for (int i = 1; i < 4; ++i)
    if (std::memcmp(&c[i].color, &c[0].color, sizeof(SDL_Color)) != 0) return false;
  SDL_Rect src{};
  if (texture) {
    const int tw = texture->rootPixelWidth(), th = texture->rootPixelHeight();
    const SDL_FPoint t0 = c[0].tex_coord, t1 = c[1].tex_coord, t2 = c[2].tex_coord, t3 = c[3].tex_coord;
    if (t0.y != t1.y || t2.y != t3.y || t0.x != t2.x || t1.x != t3.x) return false;
    double x0 = t0.x * static_cast<double>(tw), x1 = t1.x * static_cast<double>(tw);
    double y0 = t0.y * static_cast<double>(th), y1 = t2.y * static_cast<double>(th);
    auto whole = [](double v) { return std::fabs(v - std::round(v)) < 1e-3; };
    if (!whole(x0) || !whole(x1) || !whole(y0) || !whole(y1) || !(x1 > x0) || !(y1 > y0)) return false;
    src = {static_cast<int>(std::lround(x0)), static_cast<int>(std::lround(y0)),
           static_cast<int>(std::lround(x1 - x0)), static_cast<int>(std::lround(y1 - y0))};
    if (src.w != static_cast<int>(p1.x - p0.x) || src.h != static_cast<int>(p2.y - p0.y)) return false;
  }
  flush();
  SDL_Renderer* r = canvas_.renderer();
  SDL_Rect dst{static_cast<int>(p0.x), static_cast<int>(p0.y), static_cast<int>(p1.x - p0.x),
               static_cast<int>(p2.y - p0.y)};
  const SDL_Color& k = c[0].color;
  if (sdl) {
    SDL_SetTextureColorMod(sdl, k.r, k.g, k.b);
    SDL_SetTextureAlphaMod(sdl, k.a);
    SDL_RenderCopy(r, sdl, &src, &dst);
    SDL_SetTextureColorMod(sdl, 255, 255, 255);
    SDL_SetTextureAlphaMod(sdl, 255);
  } else {
    SDL_SetRenderDrawColor(r, k.r, k.g, k.b, k.a);
    SDL_RenderFillRect(r, &dst);
  }
  ++drawCalls_;
  return true;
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
