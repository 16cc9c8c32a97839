#pragma once
#include <memory>
#include <string>

#include "runtime/Point.h"
#include "runtime/Sprite.h"
#include "tavik/platform/render/TK_CenterPoint.h"

namespace tavik {

// A runtime sprite with an inner container (its first child) that can be centred on a named
// point of its content; the rasteriser measures and draws each clip in one of these. Owned
// through std::shared_ptr.
class TK_Sprite : public runtime::Sprite {
 public:
  TK_Sprite();

  // Takes the inner container out, then empties it.
  void destroy();
  // Removes every child of the sprite itself, the inner container included.
  void removeAll();
  void setPosition(int x = 0, int y = 0);
  // Both axes.
  void setScale(double scale);
  // The display size, which scales.
  void setSize(int width, int height);
  const std::string& centerPoint() const { return centerPoint_; }
  // Stores the name and centres the inner container on it.
  void setCenterPoint(const std::string& name);
  void updateCenter();
  // True: the inner container and its children take no pointer input.
  bool lockMouse() const { return lockMouse_; }
  void setLockMouse(bool v);
  // The pointer in the sprite's space.
  runtime::Point mouseXY() const { return {mouseX(), mouseY()}; }
  runtime::Point position() const { return {x(), y()}; }

 protected:
  std::shared_ptr<runtime::Sprite> container;
  TK_CenterPoint center;

 private:
  std::string centerPoint_ = TK_CenterPoint::NULL_;
  bool lockMouse_ = false;
};

}  // namespace tavik
