#pragma once
#include <cstdint>
#include <vector>

namespace runtime {

// A decoded picture: width x height pixels, row after row without padding, each a native-endian
// 32-bit premultiplied ARGB value (cairo's ARGB32 layout with a stride of width * 4).
struct PixelImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;

  std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

}  // namespace runtime
