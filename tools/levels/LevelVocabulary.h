#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The vocabulary of the game's level documents: the rooms' size, the layers, the object
// classes with their layer, flips, rotation and level variables (in the order the documents
// write them), the decoration pictures and the terrain materials with the shapes and picture
// variants they can show. The level checker reads documents against it.
namespace leveltools {

constexpr std::uint32_t ROOM_COLS = 10;
constexpr std::uint32_t ROOM_ROWS = 7;
constexpr double CELL = 70;
constexpr double ROOM_WIDTH = ROOM_COLS * CELL;   // 700 px
constexpr double ROOM_HEIGHT = ROOM_ROWS * CELL;  // 490 px

constexpr const char* STATIC_BACK = "Static_Back";
constexpr const char* DYNAMIC_BACK = "Dynamic_Back";
constexpr const char* DYNAMIC_FRONT = "Dynamic_Front";

// One level variable of a class: its name, the kind of value (Boolean: 0 or 1; Integer and
// Unsigned: whole numbers of at most nine digits, Unsigned without a sign; Real: any number) and,
// where the class takes only some values, their range:
//   {"weight", V::Unsigned}                       any whole number of at least 0
//   VariableRule{"weight", V::Unsigned}.from(1)   at least 1
//   VariableRule{"angle", V::Real}.within(-90, 90)
struct VariableRule {
  const char* name;
  enum Kind { Boolean, Integer, Unsigned, Real } kind;
  bool optional = false;  // may be left out (the spitter's noseSpikes)
  std::optional<double> min{};
  std::optional<double> max{};

  constexpr VariableRule from(double low) const {
    VariableRule r = *this;
    r.min = low;
    return r;
  }
  constexpr VariableRule upTo(double high) const {
    VariableRule r = *this;
    r.max = high;
    return r;
  }
  constexpr VariableRule within(double low, double high) const { return from(low).upTo(high); }
  // What the range asks ("at least 1", "from -90 to 90"), when the value (a number as documents
  // write it) lies outside it; none when it lies within, or is no number.
  std::optional<std::string> outOfRange(std::string_view value) const;
};

// One class of the level documents: its layer, the flips and rotation its documents give, and its
// level variables in the order the documents write them. A class joins the checker by adding its
// row to the table in LevelVocabulary.cpp; a document that gives it a variable the row does not
// list, of another type, of another kind of value or out of its range is refused, naming the
// object.
struct ClassRule {
  const char* name;
  const char* layer;
  enum Flip { NoFlip, Horisontal, Both } flip = NoFlip;
  enum Rotation { NoRotation, Zero, AnyAngle } rotation = NoRotation;
  std::vector<VariableRule> variables;
};

// The rules of a gameplay class, or null for a name the documents do not use.
const ClassRule* findClass(std::string_view className);
// The classes that the game registers but no document places (Tutorial, Heart, ...).
bool isRegisteredUnused(std::string_view className);
// Bush_1 to Bush_6, Tree_1 to Tree_4, Palm_1 to Palm_4, WoodenArrow, WoodenArrow_2 to _4.
bool isDecoration(std::string_view pictureName);
const std::vector<std::string>& decorationNames();
// The class rules, in the order of the vocabulary table.
const std::vector<ClassRule>& classRules();

struct MaterialRule {
  char letter;
  const char* name;
  bool solid;                          // the hero and pickups meet it as ground
  std::vector<std::uint32_t> shapes;   // tile shape numbers it shows
  // Variant letters allowed: `rc1Variants` on the full squares (RC1, ADV_RC), `variants` on
  // every other shape.
  std::string rc1Variants;
  std::string variants;
};

// The rules of a material letter used by the documents (C, D, E, F, G), or null.
const MaterialRule* findMaterial(char letter);
// Whether the letter names a registered material at all (A to G), used or not.
bool isRegisteredMaterial(char letter);

// The shape number of a shape letter (a-z 0-25, A-Z 26-51), or none.
std::optional<std::uint32_t> shapeOfLetter(char letter);

// Cells that hold two codes: the unordered material pairs the documents stack.
bool isStackablePair(char a, char b);

}  // namespace leveltools
