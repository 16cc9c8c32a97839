#pragma once
#include <string>

namespace tavik {

// A real width and height, and the size names of buttons and logos. Not pooled.
class TK_Size {
 public:
  static constexpr const char* LARGE = "large";
  static constexpr const char* MEDIUM = "medium";
  static constexpr const char* SMALL = "small";

  explicit TK_Size(double width = 0, double height = 0) : width(width), height(height) {}
  TK_Size clone() const { return TK_Size(width, height); }
  std::string toString() const;

  double width;
  double height;
};

}  // namespace tavik
