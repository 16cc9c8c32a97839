#pragma once
#include <string>

#include "runtime/DisplayObject.h"
#include "runtime/Rectangle.h"

namespace tavik {

// A named point of a rectangle ("center", "topLeft", ...) that centring puts on the parent's
// origin; "null" turns centring off, and any unknown name centres like "center".
class TK_CenterPoint {
 public:
  // (The name "null" cannot be spelt NULL in C++.)
  static constexpr const char* NULL_ = "null";
  static constexpr const char* CENTER = "center";
  static constexpr const char* LEFT = "left";
  static constexpr const char* RIGHT = "right";
  static constexpr const char* TOP = "top";
  static constexpr const char* BOTTOM = "bottom";
  static constexpr const char* TOP_LEFT = "topLeft";
  static constexpr const char* TOP_RIGHT = "topRight";
  static constexpr const char* BOTTOM_LEFT = "bottomLeft";
  static constexpr const char* BOTTOM_RIGHT = "bottomRight";

  explicit TK_CenterPoint(const std::string& centerPoint = NULL_);

  const std::string& centerPoint() const { return centerPoint_; }
  void setCenterPoint(const std::string& name);

  // Moves the object so that the named point of `rect` (default: its own rectangle without
  // strokes, in its own space) lands on its parent's origin; whole px, halves up.
  void updateCenter(runtime::DisplayObject& sprite, const runtime::Rectangle* rect = nullptr) const;
  static void updateCenter(runtime::DisplayObject& sprite, const std::string& centerPoint,
                           const runtime::Rectangle* rect = nullptr);

  bool left = false, right = false, top = false, bottom = false, center = false;

 private:
  std::string centerPoint_;
};

}  // namespace tavik
