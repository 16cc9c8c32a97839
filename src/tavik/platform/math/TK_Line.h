#pragma once
#include <optional>
#include <string>

#include "runtime/Point.h"

namespace tavik {

// The line a·x + b·y + c = 0; p1 and p2 are the points it was made from, when made from points.
class TK_Line {
 public:
  explicit TK_Line(double a = 1, double b = 1, double c = 1) : a(a), b(b), c(c) {}
  // "[a, b, c]" with each number in its shortest form.
  std::string toString() const;

  double a;
  double b;
  double c;
  std::optional<runtime::Point> p1;
  std::optional<runtime::Point> p2;
};

}  // namespace tavik
