#pragma once
#include "runtime/Point.h"

namespace runtime {

// An axis-aligned rectangle in px: top-left corner and size (a negative size counts as empty).
struct Rectangle {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;

  double left() const { return x; }
  double top() const { return y; }
  double right() const { return x + width; }
  double bottom() const { return y + height; }
  bool isEmpty() const { return !(width > 0 && height > 0); }
  // Edges included on the left and top, excluded on the right and bottom.
  bool contains(double px, double py) const { return px >= x && py >= y && px < x + width && py < y + height; }
  // The smallest rectangle holding both; an empty operand is ignored.
  Rectangle united(const Rectangle& o) const;
  Rectangle intersection(const Rectangle& o) const;
  bool operator==(const Rectangle&) const = default;
};

}  // namespace runtime
