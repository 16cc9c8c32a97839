/*
 * Holds the fixed rules that level documents are checked against. The class and material rules sit
 * in two private tables, built on first use, and the lookups return pointers or references into
 * them, so a result stays valid after the call. A lookup that finds nothing answers null, false or
 * none and raises no error, which leaves the complaint to the caller. Only outOfRange supplies
 * wording of its own.
 */
#include "levels/LevelVocabulary.h"

#include <algorithm>
#include <sstream>

#include "runtime/Xml.h"
#include "tavik/platform/constatns/TK_TileShape.h"

namespace leveltools {
namespace {

using V = VariableRule;
using C = ClassRule;
using tavik::TK_TileShape;

// A variable's place in its row is part of the rule, so a new one goes where documents write it,
// not simply at the end. A plain {name, kind} entry has no range, while .from(1) sets a lowest
// value: a weight of 0 is then out of range and 1 passes.
const std::vector<ClassRule>& table() {
  static const std::vector<ClassRule> rules = {
      {"Hero", DYNAMIC_FRONT, C::Horisontal, C::NoRotation, {}},
      {"Exit", DYNAMIC_BACK, C::NoFlip, C::NoRotation, {{"stars", V::Unsigned}}},
      {"Chest", DYNAMIC_FRONT, C::NoFlip, C::NoRotation, {}},
      {"Star", DYNAMIC_BACK, C::NoFlip, C::NoRotation, {}},
      {"Key", DYNAMIC_BACK, C::NoFlip, C::NoRotation, {}},
      {"CheckPoint", DYNAMIC_BACK, C::NoFlip, C::NoRotation, {{"active", V::Boolean}}},
      // Ticks: a cloud counts its updates from 0.
      {"Cloud", DYNAMIC_FRONT, C::NoFlip, C::NoRotation,
       {V{"lifeTime", V::Integer}.from(0), V{"pauseTime", V::Integer}.from(0)}},
      {"Island", DYNAMIC_FRONT, C::NoFlip, C::NoRotation,
       {{"isVertical", V::Boolean}, {"invertDirection", V::Boolean}, {"enableBraking", V::Boolean},
        {"maxSpeed", V::Integer}, {"edgeDelay", V::Integer}, {"leftEdge", V::Integer}, {"rightEdge", V::Integer},
        {"enableMovement", V::Boolean}, {"enableHotUpdate", V::Boolean}}},
      {"Spider", DYNAMIC_FRONT, C::NoFlip, C::NoRotation,
       {{"hasHorns", V::Boolean}, {"invertDirection", V::Boolean}, {"enableMove", V::Boolean},
        {"leftEdge", V::Integer}, {"rightEdge", V::Integer}, {"enablePause", V::Boolean}, {"minPause", V::Unsigned},
        {"maxPause", V::Unsigned}, {"minDelay", V::Unsigned}, {"maxDelay", V::Unsigned}}},
      {"SpiderOnWeb", DYNAMIC_FRONT, C::NoFlip, C::NoRotation, {{"length", V::Real}, {"isLifted", V::Boolean}}},
      {"Bat", DYNAMIC_FRONT, C::Horisontal, C::NoRotation,
       {{"hasHorns", V::Boolean}, {"enableFlying", V::Boolean}, {"verticalMode", V::Boolean},
        {"invertDirection", V::Boolean}, {"flyingSpeed", V::Real}, {"edgeDelay", V::Integer},
        {"leftEdge", V::Integer}, {"rightEdge", V::Integer}}},
      {"Spitter", DYNAMIC_FRONT, C::Both, C::NoRotation,
       {{"delay", V::Integer}, {"amount", V::Integer}, {"hasHorns", V::Boolean}, {"isVertical", V::Boolean},
        {"spitAtStart", V::Boolean}, {"noseSpikes", V::Boolean, true}}},
      {"Spike", DYNAMIC_FRONT, C::NoFlip, C::AnyAngle, {}},
      {"SpikeBall", DYNAMIC_FRONT, C::NoFlip, C::NoRotation,
       {{"maxSpeed", V::Integer}, {"reactionDelay", V::Integer}, {"useHotUpdate", V::Boolean},
        {"useHotAwake", V::Boolean}, {"isSleeping", V::Boolean}, {"useRespawn", V::Boolean},
        {"lockMoving", V::Boolean}}},
      {"Door", DYNAMIC_BACK, C::NoFlip, C::NoRotation,
       {{"hasLock", V::Boolean}, {"horisontal", V::Boolean}, {"opened", V::Boolean}}},
      {"Lever", DYNAMIC_FRONT, C::NoFlip, C::Zero, {{"flip", V::Boolean}}},
      {"Button", DYNAMIC_FRONT, C::NoFlip, C::NoRotation, {}},
      {"Elevator", DYNAMIC_FRONT, C::Horisontal, C::NoRotation,
       {{"isLifted", V::Boolean}, {"hasLever", V::Boolean}, {"flipLever", V::Boolean}, {"railToBack", V::Boolean},
        V{"maxSpeed", V::Integer}.from(1), V{"weight", V::Unsigned}.from(1)}},
      {"Platform", DYNAMIC_BACK, C::Horisontal, C::NoRotation,
       {{"opened", V::Boolean}, {"autoHide", V::Boolean}, V{"hideSpeed", V::Integer}.from(1)}},
      {"Saw", DYNAMIC_BACK, C::NoFlip, C::NoRotation,
       {{"isVertical", V::Boolean}, {"invertDirection", V::Boolean}, {"enableBraking", V::Boolean},
        {"maxSpeed", V::Integer}, {"edgeDelay", V::Integer}, {"leftEdge", V::Integer}, {"rightEdge", V::Integer},
        {"active", V::Boolean}}},
      {"Spring", DYNAMIC_FRONT, C::NoFlip, C::NoRotation, {{"angle", V::Real}, {"power", V::Integer}}},
      {"Box", DYNAMIC_FRONT, C::NoFlip, C::Zero, {}},
  };
  return rules;
}

// The two strings at the end of a row split the variants by shape, full squares first. F shows RC1
// only as variant a, but RV1 as a, b or c.
const std::vector<MaterialRule>& materials() {
  using S = TK_TileShape;
  static const std::vector<MaterialRule> rules = {
      {'C', "TavikGround", true,
       {S::RC1, S::RV1, S::RV2, S::RH1, S::RH2, S::TR1, S::TR2, S::TR3, S::TR4, S::TP1, S::TP2, S::TP3, S::TP4,
        S::TH1, S::TH2, S::ADV_RC},
       "a", "a"},
      {'D', "GroundBack", false, {S::RC1}, "ab", ""},
      {'E', "Spikes", true, {S::RH2, S::RH1, S::RV1, S::RV2}, "", "a"},
      {'F', "GroundTexture", false, {S::RC1, S::RV1, S::RV2, S::RH1, S::RH2}, "a", "abc"},
      {'G', "Secret", false, {S::RC1}, "abc", ""},
  };
  return rules;
}

}  // namespace

const std::vector<ClassRule>& classRules() { return table(); }

// Text that is no number gives none, just as a value in range does, so the kind of value has to be
// checked separately. Both bounds are inclusive: with from(1), "0" gives "at least 1" and "1"
// gives none.
std::optional<std::string> VariableRule::outOfRange(std::string_view value) const {
  std::optional<double> v = runtime::Xml::parseNumber(value);
  if (!v || ((!min || *v >= *min) && (!max || *v <= *max))) return std::nullopt;
  // A stream prints 1.0 as "1", where std::to_string would put "1.000000" in the message.
  auto text = [](double d) {
    std::ostringstream out;
    out << d;
    return out.str();
  };
  // At least one bound is set here, since a rule with neither has returned above. So max can be
  // read below when min is absent.
  if (min && max) return "from " + text(*min) + " to " + text(*max);
  return min ? "at least " + text(*min) : "at most " + text(*max);
}

const ClassRule* findClass(std::string_view className) {
  for (const ClassRule& rule : table())
    if (className == rule.name) return &rule;
  return nullptr;
}

// These names have no row in the class table and findClass gives null for them. This list lets a
// caller tell a known but unplaced class from a misspelt one.
bool isRegisteredUnused(std::string_view className) {
  for (const char* name : {"Background_1", "Background_2", "GameBackground", "GameBackground_2", "Tutorial",
                           "Heart", "Brick", "SpringOnWheels", "LeftKeyTutorial"})
    if (className == name) return true;
  return false;
}

// The lambda runs once, on the first call, and makes 6 + 4 + 4 + 4 = 18 names.
const std::vector<std::string>& decorationNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (int i = 1; i <= 6; ++i) out.push_back("Bush_" + std::to_string(i));
    for (int i = 1; i <= 4; ++i) out.push_back("Tree_" + std::to_string(i));
    for (int i = 1; i <= 4; ++i) out.push_back("Palm_" + std::to_string(i));
    // The first arrow has no number and the numbered ones start at 2, so WoodenArrow_1 is not a
    // decoration.
    out.push_back("WoodenArrow");
    for (int i = 2; i <= 4; ++i) out.push_back("WoodenArrow_" + std::to_string(i));
    return out;
  }();
  return names;
}

bool isDecoration(std::string_view pictureName) {
  const auto& names = decorationNames();
  return std::find(names.begin(), names.end(), pictureName) != names.end();
}

// A and B give null here although isRegisteredMaterial accepts them, so null alone does not mean
// that the letter is unknown.
const MaterialRule* findMaterial(char letter) {
  for (const MaterialRule& rule : materials())
    if (rule.letter == letter) return &rule;
  return nullptr;
}

bool isRegisteredMaterial(char letter) { return letter >= 'A' && letter <= 'G'; }

// The case of the letter matters: 'c' is 2 and 'C' is 2 + 26 = 28. Other characters give none
// rather than 0, because 0 is the shape of 'a'.
std::optional<std::uint32_t> shapeOfLetter(char letter) {
  if (letter >= 'a' && letter <= 'z') return static_cast<std::uint32_t>(letter - 'a');
  if (letter >= 'A' && letter <= 'Z') return static_cast<std::uint32_t>(letter - 'A' + 26);
  return std::nullopt;
}

// The helper tries both orders, so C with F and F with C both pass. A letter paired with itself
// matches no pair.
bool isStackablePair(char a, char b) {
  auto is = [&](char x, char y) { return (a == x && b == y) || (a == y && b == x); };
  return is('C', 'F') || is('E', 'F') || is('G', 'D');
}

}  // namespace leveltools
