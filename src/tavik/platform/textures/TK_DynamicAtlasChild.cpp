/*
 * Measures each frame of a clip once, then draws one frame at a time into an atlas page. The
 * constructor sizes three parallel lists, indexed by frame number minus 1. It fills the bounds and
 * leaves the places and pages for the atlas to set before render(). render() takes whichever frame
 * the clip is showing, so gotoFrame() has to come first.
 */
#include "tavik/platform/textures/TK_DynamicAtlasChild.h"

#include "runtime/BitmapData.h"
#include "runtime/VectorClip.h"
#include "tavik/platform/math/TK_Math.h"
#include "tavik/platform/textures/TK_DynamicAtlasData.h"

namespace tavik {

TK_DynamicAtlasChild::TK_DynamicAtlasChild(std::shared_ptr<runtime::DisplayObject> c, std::string name, int pad,
                                           double scale, bool withStrokes)
    : clip(std::move(c)), clipName(std::move(name)), scaleFactor(scale), padding(pad) {
  gotoFrame(1);
  clip->setScaleX(scaleFactor);
  clip->setScaleY(scaleFactor);
  // Scaled and added first, so the bounds taken in this container's space below include the scale
  // factor.
  addChild(clip);
  auto* vector = dynamic_cast<runtime::VectorClip*>(clip.get());
  totalFrames = vector ? static_cast<std::uint32_t>(std::max(1, vector->totalFrames())) : 1;
  boundsVector.resize(totalFrames);
  pointsVector.resize(totalFrames);
  atlasData.resize(totalFrames, nullptr);
  for (std::uint32_t f = 1; f <= totalFrames; ++f) {
    gotoFrame(f);
    runtime::Rectangle r = padding > 0 || withStrokes ? getBounds(this) : getRect(this);
    if (r.width != 0 && r.height != 0) {
      TK_Math::roundRect(r);
      if (padding > 0) TK_Math::resizeRect(r, padding, padding);
    } else {
      r.width = r.height = 1;
    }
    boundsVector[f - 1] = r;
  }
  gotoFrame(1);
}

std::uint32_t TK_DynamicAtlasChild::currentFrame() const {
  auto* vector = dynamic_cast<runtime::VectorClip*>(clip.get());
  return vector ? static_cast<std::uint32_t>(std::max(0, vector->currentFrame())) : 1;
}

void TK_DynamicAtlasChild::gotoFrame(std::uint32_t frame) {
  if (auto* vector = dynamic_cast<runtime::VectorClip*>(clip.get())) vector->gotoAndStop(static_cast<int>(frame));
}

// With 12 frames, frame 3 has index 2 and ends in "02"; with 100 frames it ends in "002". The
// equal width makes a plain string sort give frame order.
std::string TK_DynamicAtlasChild::textureName(std::uint32_t frame) const {
  if (totalFrames <= 1) return clipName;
  std::string index = std::to_string(frame - 1);
  std::size_t digits = std::max<std::size_t>(2, std::to_string(totalFrames).size());
  if (index.size() < digits) index.insert(0, digits - index.size(), '0');
  return clipName + index;
}

void TK_DynamicAtlasChild::render() {
  std::uint32_t frame = totalFrames == 1 ? 1 : currentFrame();
  if (frame < 1 || frame > totalFrames) return;
  TK_DynamicAtlasData* page = atlasData[frame - 1];
  // A frame with no page, or whose page has no bitmap yet, is skipped and gets no entry in the
  // description.
  if (!page || !page->bitmapData) return;
  const runtime::Rectangle& bounds = boundsVector[frame - 1];
  const runtime::Point& at = pointsVector[frame - 1];
  // Brings the top left corner of the bounds to the frame's place: a bounds.x of -10 placed at 64
  // needs a shift of 74.
  runtime::Matrix shift = runtime::Matrix::translation(at.x - bounds.x, at.y - bounds.y);
  page->bitmapData->draw(*this, &shift, nullptr, false, "high");
  page->addSubTexture(textureName(frame), at.x, at.y, bounds);
}

void TK_DynamicAtlasChild::destroy() {
  boundsVector.clear();
  pointsVector.clear();
  atlasData.clear();
  if (clip && clip->parent() == this) removeChild(clip.get());
  clip.reset();
}

}  // namespace tavik
