#pragma once
#include <cstdint>
#include <string>

#include "runtime/Rectangle.h"
#include "tavik/platform/pools/Pooled.h"

namespace tavik {

class TK_Point;

// An axis-aligned rectangle in whole pixels; `right` and `bottom` are the far edges. Integer
// arguments take reals cut toward zero. Pooled: create() and dispose().
class TK_Bounds : public Pooled<TK_Bounds> {
 public:
  // A pooled record with the values it was disposed with (edges 0), or a new one.
  static TK_Bounds* create();

  // Sets the edges; the centre stays.
  void setValues(double left, double right, double top, double bottom);
  // The bounds of `rectangle` placed at (x, y), centre included.
  void setFromRectangle(const runtime::Rectangle& rectangle, double x, double y);

  // True unless `bounds` lies wholly to one side; shared edges cross.
  bool cross(const TK_Bounds& bounds) const;
  // `bounds` lies within, edges included.
  bool containsBounds(const TK_Bounds& bounds) const;
  bool containsXY(double x, double y) const;
  bool containsPoint(const TK_Point& point) const;
  runtime::Rectangle getAsRectangle() const;

  // Sets the edges to 0; the centre stays.
  void clear();
  // Clears the edges and returns the record to the pool; a second call does nothing.
  void dispose();

  double width() const { return static_cast<double>(right) - left; }
  double height() const { return static_cast<double>(bottom) - top; }
  std::string toString() const;

  std::int32_t left = 0;
  std::int32_t right = 0;
  std::int32_t top = 0;
  std::int32_t bottom = 0;
  std::int32_t centerX = 0;
  std::int32_t centerY = 0;

 private:
  friend class Pooled<TK_Bounds>;
  TK_Bounds() = default;
};

}  // namespace tavik
