#pragma once
#include <cstdint>
#include <string>

namespace tavik {

// The 35 tile shape codes (a tile's `shapeIndex`, the second letter of a tile code) and their
// names. Code 0 (NUL) has no shape; 34 (ADV_RC) is a full square like RC1 with a code of its own.
class TK_TileShape {
 public:
  static constexpr std::uint32_t TOTAL_SHAPES = 35;

  static constexpr std::uint32_t NUL = 0;
  static constexpr std::uint32_t RC1 = 1;
  static constexpr std::uint32_t RV1 = 2;
  static constexpr std::uint32_t RV2 = 3;
  static constexpr std::uint32_t RH1 = 4;
  static constexpr std::uint32_t RH2 = 5;
  static constexpr std::uint32_t TR1 = 6;
  static constexpr std::uint32_t TR2 = 7;
  static constexpr std::uint32_t TR3 = 8;
  static constexpr std::uint32_t TR4 = 9;
  static constexpr std::uint32_t TP1 = 10;
  static constexpr std::uint32_t TP2 = 11;
  static constexpr std::uint32_t TP3 = 12;
  static constexpr std::uint32_t TP4 = 13;
  static constexpr std::uint32_t TP5 = 14;
  static constexpr std::uint32_t TP6 = 15;
  static constexpr std::uint32_t TP7 = 16;
  static constexpr std::uint32_t TP8 = 17;
  static constexpr std::uint32_t TH1 = 18;
  static constexpr std::uint32_t TH2 = 19;
  static constexpr std::uint32_t TH3 = 20;
  static constexpr std::uint32_t TH4 = 21;
  static constexpr std::uint32_t TH5 = 22;
  static constexpr std::uint32_t TH6 = 23;
  static constexpr std::uint32_t TH7 = 24;
  static constexpr std::uint32_t TH8 = 25;
  static constexpr std::uint32_t TV1 = 26;
  static constexpr std::uint32_t TV2 = 27;
  static constexpr std::uint32_t TV3 = 28;
  static constexpr std::uint32_t TV4 = 29;
  static constexpr std::uint32_t TV5 = 30;
  static constexpr std::uint32_t TV6 = 31;
  static constexpr std::uint32_t TV7 = 32;
  static constexpr std::uint32_t TV8 = 33;
  static constexpr std::uint32_t ADV_RC = 34;

  // The shape's name ("RC1"); the empty text for a code of 35 or more.
  static std::string getName(std::uint32_t shapeIndex);
};

}  // namespace tavik
