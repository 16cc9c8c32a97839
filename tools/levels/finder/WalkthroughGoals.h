#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/Errors.h"
#include "tavik/platform/utils/LevelDocument.h"

// The goals of a walkthrough search: an ordered list of objects of the level to take (a star,
// the key, a lever, a checkpoint, the chest, the exit), located from the level document.
//
//   exit          the exit (the level completed)
//   star          any star not named by another goal
//   star:3        the third Star of the document, in document order (from 1)
//   id:11         the object with id 11
//   checkpoint:2  class names match the document's without regard to case
//   at:X,Y        a point the hero's centre passes (world px), to lead a search along a route
//   at:C,R,X,Y    the same in room C,R's own px (room 700 x 490, y down)
//
// A goal without an index takes any object of its class that no other goal names. With no goals
// given, the search takes as many stars as the exit needs, then the exit.
namespace walkfinder {

class GoalError : public runtime::Error {
 public:
  using runtime::Error::Error;
};

// An object some goal may take, where the document puts it.
struct GoalObject {
  static constexpr const char* POINT = "point";  // the class of an at: goal's point (id 0)
  std::int32_t id = 0;                           // the id the level loader gives it
  std::string className;
  double x = 0, y = 0;             // world px
  double tx = 0, ty = 0;           // where the hero's centre goes to take it, world px (above a chest)
  std::uint32_t col = 0, row = 0;  // its room
};

struct Goal {
  std::string name;                  // as given ("star", "star:3", "id:11", "exit")
  std::vector<std::size_t> objects;  // indexes in GoalSet::objects: any one of them takes the goal
};

struct GoalSet {
  static constexpr std::size_t MAX_OBJECTS = 64;
  std::vector<GoalObject> objects;
  std::vector<Goal> goals;  // in order
  std::string warning;      // e.g. the exit needs more stars than the goals take before it
};

// How far a search has come: the goals taken in order (each by an object that no earlier goal
// took), and the objects that would take the next one.
struct GoalProgress {
  std::size_t done = 0;
  std::vector<std::size_t> next;
};

// The goals named by `specs` (see above), or the default goals when there are none. GoalError
// for a name that fits no object of the document, or more than MAX_OBJECTS objects to watch.
GoalSet resolveGoals(const tavik::LevelDocument& document, const std::vector<std::string>& specs);
// The progress made with the objects taken (bit i: GoalSet::objects[i]).
GoalProgress progressOf(const GoalSet& goals, std::uint64_t taken);
// "star, star, exit".
std::string describeGoals(const GoalSet& goals);

}  // namespace walkfinder
