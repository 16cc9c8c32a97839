#pragma once

namespace runtime {

// A point in px.
struct Point {
  double x = 0;
  double y = 0;
  bool operator==(const Point&) const = default;
};

}  // namespace runtime
