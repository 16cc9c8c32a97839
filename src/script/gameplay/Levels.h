#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace pugi {
class xml_document;
}

namespace script {

// One level slot: its static `data` is the text of the level document compiled in from
// levels/Level_N.xml (empty when the program holds no such file). Set before main() starts.
template <std::int32_t N>
class LevelSlot {
 public:
  static const std::string_view data;
};

// Defined for N from 1 to 30 in Levels.cpp.
extern template class LevelSlot<1>;
extern template class LevelSlot<2>;
extern template class LevelSlot<3>;
extern template class LevelSlot<4>;
extern template class LevelSlot<5>;
extern template class LevelSlot<6>;
extern template class LevelSlot<7>;
extern template class LevelSlot<8>;
extern template class LevelSlot<9>;
extern template class LevelSlot<10>;
extern template class LevelSlot<11>;
extern template class LevelSlot<12>;
extern template class LevelSlot<13>;
extern template class LevelSlot<14>;
extern template class LevelSlot<15>;
extern template class LevelSlot<16>;
extern template class LevelSlot<17>;
extern template class LevelSlot<18>;
extern template class LevelSlot<19>;
extern template class LevelSlot<20>;
extern template class LevelSlot<21>;
extern template class LevelSlot<22>;
extern template class LevelSlot<23>;
extern template class LevelSlot<24>;
extern template class LevelSlot<25>;
extern template class LevelSlot<26>;
extern template class LevelSlot<27>;
extern template class LevelSlot<28>;
extern template class LevelSlot<29>;
extern template class LevelSlot<30>;

using Level_1 = LevelSlot<1>;
using Level_2 = LevelSlot<2>;
using Level_3 = LevelSlot<3>;
using Level_4 = LevelSlot<4>;
using Level_5 = LevelSlot<5>;
using Level_6 = LevelSlot<6>;
using Level_7 = LevelSlot<7>;
using Level_8 = LevelSlot<8>;
using Level_9 = LevelSlot<9>;
using Level_10 = LevelSlot<10>;
using Level_11 = LevelSlot<11>;
using Level_12 = LevelSlot<12>;
using Level_13 = LevelSlot<13>;
using Level_14 = LevelSlot<14>;
using Level_15 = LevelSlot<15>;
using Level_16 = LevelSlot<16>;
using Level_17 = LevelSlot<17>;
using Level_18 = LevelSlot<18>;
using Level_19 = LevelSlot<19>;
using Level_20 = LevelSlot<20>;
using Level_21 = LevelSlot<21>;
using Level_22 = LevelSlot<22>;
using Level_23 = LevelSlot<23>;
using Level_24 = LevelSlot<24>;
using Level_25 = LevelSlot<25>;
using Level_26 = LevelSlot<26>;
using Level_27 = LevelSlot<27>;
using Level_28 = LevelSlot<28>;
using Level_29 = LevelSlot<29>;
using Level_30 = LevelSlot<30>;

// The game's 30 level documents. All 30 slots are parsed once, at the first call of either
// function (from the main thread); the parsed documents live for the run and are the same
// objects at every call. A slot whose text is not XML is traced once and gives null.
class Levels {
 public:
  static constexpr std::int32_t TOTAL_LEVELS = 30;

  // The parsed document of level n (1 to 30), for TK_MapLoader::loadMap; null for any other
  // number and for a slot that did not parse.
  static const pugi::xml_document* getLevel(std::int32_t levelNumber);
  // The text of level n (1 to 30) as compiled in; empty for any other number.
  static std::string_view getText(std::int32_t levelNumber);
  // Why level n did not parse ("Level_N: ..."); empty when it did.
  static const std::string& getError(std::int32_t levelNumber);
};

}  // namespace script
