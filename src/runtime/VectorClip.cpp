/*
 * Plays frame-by-frame vector art: the parts of the current frame become child objects, and a
 * frame still as its file has it is painted from a cached cairo image. The constructor, the goto
 * and step methods and the enterFrame listener change frames through showFrame(), which swaps the
 * children and keeps each frame's parts for the next visit. drawCached() decides from the
 * transform, frame and quality whether its image still fits, and either paints it, redraws it or
 * returns false with nothing drawn.
 */
#include "runtime/VectorClip.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "runtime/ClassRegistry.h"
#include "runtime/Renderer.h"
#include "runtime/VectorPart.h"

namespace runtime {

std::shared_ptr<VectorClip> VectorClip::create(const std::string& symbolName) {
  return std::make_shared<VectorClip>(ArtSymbol::load(symbolName));
}

VectorClip::VectorClip(std::shared_ptr<const ArtSymbol> symbol) : symbol_(std::move(symbol)) {
  // The symbol needs at least one frame, since showFrame() clamps to 1..totalFrames().
  parts_.resize(symbol_->frames().size());
  showFrame(1);
}

VectorClip::~VectorClip() { dropPicture(); }

void VectorClip::dropPicture() const {
  picture_.reset();
  kept_ = Picture{};
}

bool VectorClip::untouched() const {
  if (current_ < 1) return false;
  const auto& parts = parts_[current_ - 1];
  const auto& infos = symbol_->frames()[current_ - 1].parts;
  if (children().size() != parts.size()) return false;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const DisplayObject& c = *children()[i];
    // Children must be the frame's own parts in the same order, each with the file's matrix and
    // visibility; visible() equal to hidden means code has changed it.
    if (&c != parts[i].get() || c.matrix() != infos[i].matrix || c.visible() == infos[i].hidden || c.alpha() != 1 ||
        c.hasEffects())
      return false;
  }
  return true;
}

bool VectorClip::drawCached(RenderContext& ctx, const Matrix& m, double alpha) const {
  constexpr double kMaxPixels = 2048.0 * 2048.0;
  if (!ctx.useCaches || !untouched()) {
    if (picture_) dropPicture();
    seen_ = Picture{};
    return false;
  }
  // Only the fraction of the translation is part of the key: tx 10.25 gives 10 and 0.25, -0.25
  // gives -1 and 0.75. A move by whole pixels therefore reuses the picture.
  double wholeX = std::floor(m.tx), wholeY = std::floor(m.ty);
  Picture key{m.a, m.b, m.c, m.d, m.tx - wholeX, m.ty - wholeY, current_, ctx.lowQuality};
  if (!picture_ || !(kept_ == key)) {
    // Drawn for the first time, or under the transform of the frame before: worth keeping.
    bool keep = seen_ == key || !drawnBefore_;
    seen_ = key;
    drawnBefore_ = true;
    dropPicture();
    if (!keep) return false;
    Matrix local = m;
    local.tx = key.fx;
    local.ty = key.fy;
    Rectangle b;
    if (!accumulateBounds(local, true, true, b)) return false;
    // One spare pixel on each side: bounds from 3.4 to 10.2 give x0 = 2 and w = 10, covering
    // pixels 2 to 11.
    int x0 = static_cast<int>(std::floor(b.x)) - 1, y0 = static_cast<int>(std::floor(b.y)) - 1;
    int w = static_cast<int>(std::ceil(b.right())) + 1 - x0, h = static_cast<int>(std::ceil(b.bottom())) + 1 - y0;
    if (w <= 0 || h <= 0 || static_cast<double>(w) * h > kMaxPixels) return false;
    picture_.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
    CairoContext context(cairo_create(picture_.get()));
    RenderContext sub = ctx;
    sub.cr = context.get();
    sub.target = picture_.get();
    sub.clip = {0, 0, static_cast<double>(w), static_cast<double>(h)};
    sub.rootToDevice = ctx.rootToDevice.then(Matrix::translation(-wholeX - x0, -wholeY - y0));
    Matrix shifted = local.then(Matrix::translation(-x0, -y0));
    // Drawn at full alpha; the clip's alpha is applied when the picture is painted, so a fade
    // needs no new picture.
    for (const auto& c : children()) Renderer::renderObject(*c, shifted, 1.0, sub);
    context.reset();
    cairo_surface_flush(picture_.get());
    kept_ = key;
    pictureX_ = x0;
    pictureY_ = y0;
  }
  double px = wholeX + pictureX_, py = wholeY + pictureY_;
  Rectangle area{px, py, static_cast<double>(cairo_image_surface_get_width(picture_.get())),
                 static_cast<double>(cairo_image_surface_get_height(picture_.get()))};
  if (area.intersection(ctx.clip).isEmpty()) return true;
  ctx.settle();
  cairo_t* cr = ctx.cr;
  cairo_identity_matrix(cr);
  cairo_set_source_surface(cr, picture_.get(), px, py);
  cairo_paint_with_alpha(cr, alpha);
  // Replaces the source so that cr no longer holds a reference to the picture.
  cairo_set_source_rgb(cr, 0, 0, 0);
  return true;
}

void VectorClip::showFrame(int frame) {
  frame = std::clamp(frame, 1, totalFrames());
  if (frame == current_) return;
  if (current_ > 0) {
    // A part that code has moved to another parent is left there.
    for (auto& p : parts_[current_ - 1])
      if (p->parent() == this) removeChild(p.get());
  }
  current_ = frame;
  auto& parts = parts_[frame - 1];
  if (parts.empty()) {
    for (const auto& info : symbol_->frames()[frame - 1].parts)
      parts.push_back(std::make_shared<VectorPart>(symbol_, info));
  }
  int at = 0;
  for (auto& p : parts) {
    // A listener of an earlier part's "added" may have changed frames already.
    if (current_ != frame) return;
    // Parts go in from index 0, below children added by code; min() keeps the index valid if a
    // listener has removed some.
    addChildAt(p, std::min(at++, numChildren()));
  }
}

void VectorClip::gotoAndStop(int frame) {
  stop();
  showFrame(frame);
}

void VectorClip::gotoAndPlay(int frame) {
  showFrame(frame);
  play();
}

void VectorClip::play() {
  if (playing_) return;
  playing_ = true;
  addEventListener(Event::ENTER_FRAME, EventListener::bind<&VectorClip::onEnterFrame>(this));
}

void VectorClip::stop() {
  if (!playing_) return;
  playing_ = false;
  removeEventListener(Event::ENTER_FRAME, EventListener::bind<&VectorClip::onEnterFrame>(this));
}

void VectorClip::nextFrame() {
  stop();
  showFrame(current_ + 1);
}

void VectorClip::prevFrame() {
  stop();
  showFrame(current_ - 1);
}

void VectorClip::onEnterFrame(Event&) { showFrame(current_ >= totalFrames() ? 1 : current_ + 1); }

void VectorClip::installClassResolver() {
  ClassRegistry::instance().setResolver([](ClassRegistry& registry, std::string_view name) -> const ClassInfo* {
    // The factory outlives this call, so it captures an owned copy of the name, not the view.
    std::string symbol(name);
    if (!ArtSymbol::exists(symbol)) return nullptr;
    ClassInfo info;
    info.qualifiedName = symbol;
    info.shortName = ClassRegistry::shortNameOf(symbol);
    info.artSymbol = true;
    info.factory = DisplayObjectFactory([symbol]() -> std::shared_ptr<DisplayObject> { return create(symbol); });
    return &registry.add(std::move(info));
  });
}

}  // namespace runtime
