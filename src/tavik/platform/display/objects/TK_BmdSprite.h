#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "runtime/ClassRegistry.h"
#include "tavik/platform/display/interfaces/TK_ISprite.h"
#include "tavik/platform/display/objects/TK_BmdContainer.h"
#include "tavik/platform/display/objects/TK_BmdShape.h"
#include "tavik/platform/textures/TK_Asset.h"

namespace tavik {

// Shows one frame of a rasterised asset through its canvas (a pooled TK_BmdShape, its only
// child), with mirroring about the registration point and a pixel-exact hit test. Holds the
// asset's own frame list from the store, never a copy. Made with std::make_shared; not pooled.
class TK_BmdSprite : public TK_BmdContainer, public virtual TK_ISprite {
 public:
  // With a class: initContent of it (the store's errors pass through).
  explicit TK_BmdSprite(const runtime::ClassInfo* spriteClass = nullptr, bool smoothing = false);
  ~TK_BmdSprite() override;

  // initContentByName with the class's qualified name.
  virtual void initContent(const runtime::ClassInfo& spriteClass);
  // Shows frame `currentFrame` of the stored asset of that name. runtime::Error from the store
  // for a missing asset, and for a destroyed one "Ошибка при загрузке текстур для "name"".
  virtual void initContentByName(const std::string& name);
  // Drops the frame list and gives the canvas back to the shape pool; the sprite stays in its parent.
  void dispose() override;
  // True when the pixel under the pointer (in the canvas's space, so mirroring counts) is not
  // fully transparent.
  virtual bool pixelPerfectClick() const;
  // A new sprite with the same smoothing over the same asset, on frame 1, not mirrored.
  virtual std::shared_ptr<TK_BmdSprite> clone() const;
  bool flipH() const { return flipH_; }
  void setFlipH(bool v);
  bool flipV() const { return flipV_; }
  void setFlipV(bool v);
  // Stores the flag, sets it on the canvas and repaints the current frame.
  void setSmoothing(bool v);
  // The current frame's pixels (a current frame of 0 becomes 1); null when there is none.
  std::shared_ptr<runtime::BitmapData> bitmapData();
  const std::shared_ptr<TK_BmdShape>& canvas() const { return canvas_; }
  const std::shared_ptr<BmdFrames>& frames() const { return frames_; }

  // TK_ISprite: the container's own display properties (setting width or height scales).
  double width() const override { return DisplayObject::width(); }
  void setWidth(double v) override { DisplayObject::setWidth(v); }
  double height() const override { return DisplayObject::height(); }
  void setHeight(double v) override { DisplayObject::setHeight(v); }
  double x() const override { return DisplayObject::x(); }
  void setX(double v) override { DisplayObject::setX(v); }
  double y() const override { return DisplayObject::y(); }
  void setY(double v) override { DisplayObject::setY(v); }
  double scaleX() const override { return DisplayObject::scaleX(); }
  void setScaleX(double v) override { DisplayObject::setScaleX(v); }
  double scaleY() const override { return DisplayObject::scaleY(); }
  void setScaleY(double v) override { DisplayObject::setScaleY(v); }
  double rotation() const override { return DisplayObject::rotation(); }
  void setRotation(double v) override { DisplayObject::setRotation(v); }
  double alpha() const override { return DisplayObject::alpha(); }
  void setAlpha(double v) override { DisplayObject::setAlpha(v); }

 protected:
  // Makes the canvas paint frame `currentFrame_` (nothing when the list has no such frame).
  void redrawFrame();
  // Frame n (from 1) of the list, or null.
  std::shared_ptr<TK_BmdTexture> frameAt(std::uint32_t n) const;

  std::uint32_t currentFrame_ = 1;
  bool flipV_ = false, flipH_ = false;
  std::shared_ptr<BmdFrames> frames_;
  std::shared_ptr<TK_BmdShape> canvas_;
};

}  // namespace tavik
