#pragma once
#include <string>

#include "runtime/Sprite.h"

namespace tavik {

// The base of the bitmap sprite and clip: a runtime container with the asset's name (the
// display object's name), its type (TK_SpriteType::BITMAP_SPRITE or BITMAP_CLIP) and the
// smoothing of its pictures. Owned through std::shared_ptr.
class TK_BmdContainer : public runtime::Sprite {
 public:
  ~TK_BmdContainer() override = default;

  // A hook for subclasses: releases what the object holds.
  virtual void dispose() {}
  // Removes every child, from the first.
  virtual void removeAll();
  // Leaves the parent when there is one, then disposes itself when `destroy` is true.
  virtual void removeFromParent(bool destroy = true);
  virtual void setPosition(int x, int y);
  // Both axes.
  virtual void setScale(double scale);
  // The display size, which scales.
  virtual void setSize(int width, int height);
  // The name, " : " and the type.
  virtual std::string toString() const;
  const std::string& type() const { return type_; }
  bool smoothing() const { return smoothing_; }

 protected:
  TK_BmdContainer() = default;
  std::string type_;
  bool smoothing_ = false;
};

}  // namespace tavik
