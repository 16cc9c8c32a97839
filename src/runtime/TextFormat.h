#pragma once
#include <cstdint>
#include <string>

namespace runtime {

enum class TextAlign { Left, Center, Right };

// How a TextField's text looks. Every font name draws with the runtime's sans font (DejaVu Sans,
// bold: DejaVu Sans Bold); size in px, colour 0xRRGGBB.
struct TextFormat {
  std::string font = "_sans";
  double size = 12;
  std::uint32_t color = 0x000000;
  bool bold = false;
  TextAlign align = TextAlign::Left;
};

}  // namespace runtime
