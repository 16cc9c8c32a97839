#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "runtime/PixelImage.h"

namespace runtime {

// Decodes PNG (through cairo) and JPEG (through libjpeg) bytes into a PixelImage. Pictures wider
// or taller than maxSide are refused before any pixel memory is taken.
class ImageDecoder {
 public:
  static constexpr int kMaxSide = 2048;

  // The format is taken from the leading bytes; null with the reason in *error otherwise.
  [[nodiscard]] static std::optional<PixelImage> decode(std::string_view bytes, std::string* error = nullptr, int maxSide = kMaxSide);
  [[nodiscard]] static std::optional<PixelImage> decodePng(std::string_view bytes, std::string* error = nullptr, int maxSide = kMaxSide);
  [[nodiscard]] static std::optional<PixelImage> decodeJpeg(std::string_view bytes, std::string* error = nullptr, int maxSide = kMaxSide);
};

}  // namespace runtime
