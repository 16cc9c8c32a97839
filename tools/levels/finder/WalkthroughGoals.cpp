/*
 * Turns goal names into the level objects that satisfy them, and measures how far a set of taken
 * objects fulfils the goals in order. resolveGoals lists the document's objects, reads each name
 * into candidate indexes in that list, and copies the candidates into a GoalSet. An object's place
 * in that set is also its bit in the mask that progressOf reads, so the set can hold no more
 * objects than the mask has bits. Names that fit nothing, or that claim an object twice, end in a
 * GoalError.
 */
#include "levels/finder/WalkthroughGoals.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "levels/LevelVocabulary.h"

namespace walkfinder {
namespace {

// The sizes are compared first because std::equal takes no end for `b` and would read past a
// shorter one. The casts matter too: std::tolower is undefined for a negative char.
bool sameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

std::optional<std::uint32_t> positiveNumber(std::string_view text) {
  // Nine digits at most: 999999999 fits std::uint32_t and also the std::int32_t that an id goal
  // casts to, and std::stoul cannot throw. "007" gives 7; "0", "-1" and "+1" give nothing.
  if (text.empty() || text.size() > 9 ||
      !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  std::uint32_t n = static_cast<std::uint32_t>(std::stoul(std::string(text)));
  return n > 0 ? std::optional<std::uint32_t>(n) : std::nullopt;
}

// Every object of the document with the id the level loader gives it: its own when positive,
// else the next free one (past the largest id given so far), in document order.
std::vector<GoalObject> documentObjects(const tavik::LevelDocument& document) {
  std::vector<GoalObject> out;
  std::uint32_t next = 1;
  for (const tavik::LevelRoom& room : document.rooms)
    for (const tavik::LevelLayer& layer : room.layers)
      for (const tavik::LevelObject& o : layer.objects) {
        std::uint32_t id = o.id > 0 ? static_cast<std::uint32_t>(o.id) : next;
        // Ids 0, 10, 0 become 1, 10, 11. An own id below `next` leaves it alone, so 5, 2, 0 become
        // 5, 2, 6.
        if (id >= next) next = id + 1;
        GoalObject g;
        g.id = static_cast<std::int32_t>(id);
        g.className = o.className;
        // Room px become world px, with the fraction dropped towards zero: x 35.8 in column 2 of
        // rooms 700 px wide is 2 * 700 + 35 = 1435.
        g.x = static_cast<double>(room.col) * leveltools::ROOM_WIDTH + std::trunc(o.x);
        g.y = static_cast<double>(room.row) * leveltools::ROOM_HEIGHT + std::trunc(o.y);
        g.tx = g.x;
        // A chest opens under a hero landing on it: its top is 35 px above its centre.
        g.ty = g.className == "Chest" ? g.y - 35 - 29 : g.y;
        g.col = room.col;
        g.row = room.row;
        out.push_back(std::move(g));
      }
  return out;
}

// A goal between its reading and its place in the GoalSet. Its candidates index the list of all
// objects, not GoalSet::objects; resolveGoals translates them.
struct Named {
  std::string name;
  std::vector<std::size_t> candidates;  // in the document's objects
  bool any = false;                     // no index: any object of the class
};

// "X,Y" (world px) or "C,R,X,Y" (room px): the point an at: goal names.
GoalObject readPoint(const std::string& spec, std::string_view text) {
  std::vector<double> v;
  std::size_t at = 0;
  for (;;) {
    // std::min turns the npos of a missing comma into the end of the text, so the last part is cut
    // like the others. A trailing comma leaves an empty part, which is refused below.
    const std::size_t comma = std::min(text.find(',', at), text.size());
    const std::string part(text.substr(at, comma - at));
    char* end = nullptr;
    const double d = part.empty() ? 0 : std::strtod(part.c_str(), &end);
    // strtod must use up the whole part, so "12px" fails. The bound of 1e6 also keeps the later
    // casts of column and row within std::uint32_t.
    if (part.empty() || end != part.c_str() + part.size() || !std::isfinite(d) || std::abs(d) > 1e6)
      throw GoalError("goal \"" + spec + "\": a point is at:X,Y (world px) or at:C,R,X,Y (room C,R's px)");
    v.push_back(d);
    if (comma == text.size()) break;
    at = comma + 1;
  }
  if (v.size() != 2 && v.size() != 4)
    throw GoalError("goal \"" + spec + "\": a point is at:X,Y (world px) or at:C,R,X,Y (room C,R's px)");
  GoalObject g;
  g.className = GoalObject::POINT;
  if (v.size() == 4) {
    if (v[0] < 0 || v[1] < 0 || v[0] != std::floor(v[0]) || v[1] != std::floor(v[1]))
      throw GoalError("goal \"" + spec + "\": a room's column and row are whole numbers from 0");
    g.col = static_cast<std::uint32_t>(v[0]);
    g.row = static_cast<std::uint32_t>(v[1]);
    g.x = v[0] * leveltools::ROOM_WIDTH + v[2];
    g.y = v[1] * leveltools::ROOM_HEIGHT + v[3];
  } else {
    g.x = v[0];
    g.y = v[1];
    // World x 1500 with rooms 700 px wide lies in column floor(2.14) = 2. Points left of or above
    // the level count to column or row 0, since casting a negative double to an unsigned type is
    // undefined.
    g.col = static_cast<std::uint32_t>(std::max(0.0, std::floor(g.x / leveltools::ROOM_WIDTH)));
    g.row = static_cast<std::uint32_t>(std::max(0.0, std::floor(g.y / leveltools::ROOM_HEIGHT)));
  }
  g.tx = g.x;
  g.ty = g.y;
  return g;
}

// Finds the objects that one goal name fits. `all` is changed by at: goals, which append their
// point, so candidates are kept as indexes: they stay valid when the vector grows. The at: form is
// tried first, because its coordinates would fail the check for a whole number after the colon.
Named readSpec(std::vector<GoalObject>& all, const std::string& spec) {
  Named n{spec, {}, false};
  if (spec.size() > 3 && sameName(std::string_view(spec).substr(0, 3), "at:")) {
    // Each point is its own object, named by this goal alone.
    all.push_back(readPoint(spec, std::string_view(spec).substr(3)));
    n.candidates.push_back(all.size() - 1);
    return n;
  }
  const std::size_t colon = spec.find(':');
  const std::string head = spec.substr(0, colon);
  std::optional<std::uint32_t> index;
  if (colon != std::string::npos) {
    index = positiveNumber(std::string_view(spec).substr(colon + 1));
    if (!index) throw GoalError("goal \"" + spec + "\": the part after ':' is a number from 1 (an index or an id)");
  }
  if (sameName(head, "id")) {
    if (!index) throw GoalError("goal \"" + spec + "\": an id goal names the id, as id:11");
    // An at: point has id 0 and the index is at least 1, so this search cannot hit a point added
    // by an earlier goal.
    auto it = std::find_if(all.begin(), all.end(),
                           [&](const GoalObject& o) { return o.id == static_cast<std::int32_t>(*index); });
    if (it == all.end())
      throw GoalError("goal \"" + spec + "\": the level holds no object with id " + std::to_string(*index));
    n.candidates.push_back(static_cast<std::size_t>(it - all.begin()));
    return n;
  }
  std::vector<std::size_t> ofClass;
  // The test for a positive id keeps the points of earlier at: goals out of the classes.
  for (std::size_t i = 0; i < all.size(); ++i)
    if (all[i].id > 0 && sameName(all[i].className, head)) ofClass.push_back(i);
  if (ofClass.empty()) throw GoalError("goal \"" + spec + "\": the level holds no object of class " + head);
  if (!index) {
    // With one object in the class there is nothing to choose, so the goal counts as naming that
    // object alone. In a level with one star, a second "star" goal is therefore refused as a
    // duplicate.
    n.any = ofClass.size() > 1;
    n.candidates = ofClass;
    return n;
  }
  if (*index > ofClass.size())
    throw GoalError("goal \"" + spec + "\": the level holds " + std::to_string(ofClass.size()) +
                    " object(s) of class " + all[ofClass.front()].className);
  n.candidates.assign(1, ofClass[*index - 1]);
  return n;
}

// The stars needed by the first Exit in document order, or 0 without one. If "stars" is set more
// than once the last value counts; a negative or non-numeric value gives 0.
std::uint32_t exitNeed(const tavik::LevelDocument& document) {
  for (const tavik::LevelRoom& room : document.rooms)
    for (const tavik::LevelLayer& layer : room.layers)
      for (const tavik::LevelObject& o : layer.objects) {
        if (o.className != "Exit") continue;
        std::uint32_t need = 5;  // the exit's own default
        for (const tavik::LevelVariable& v : o.variables)
          if (v.name == "stars") need = static_cast<std::uint32_t>(std::max(0.0, std::atof(v.value.c_str())));
        return need;
      }
  return 0;
}

}  // namespace

GoalSet resolveGoals(const tavik::LevelDocument& document, const std::vector<std::string>& givenSpecs) {
  std::vector<GoalObject> all = documentObjects(document);
  std::vector<std::string> specs = givenSpecs;
  std::size_t stars = 0;
  for (const GoalObject& o : all) stars += o.className == "Star" ? 1 : 0;
  const std::uint32_t need = exitNeed(document);
  if (specs.empty()) {
    if (std::none_of(all.begin(), all.end(), [](const GoalObject& o) { return o.className == "Exit"; }))
      throw GoalError("the level has no exit: name the goals");
    // No more star goals than there are stars: an exit that needs 5 in a level with 3 yields star,
    // star, star, exit, and the check at the end then sets the warning.
    specs.assign(std::min<std::size_t>(need, stars), "star");
    specs.push_back("exit");
  }
  std::vector<Named> named;
  for (const std::string& spec : specs) named.push_back(readSpec(all, spec));
  // Objects that a goal names alone are no candidates of the goals that take any of a class.
  std::vector<bool> alone(all.size(), false);  // sized after the points were added
  for (const Named& n : named) {
    // Goals past this line have exactly one candidate. They are all marked before the sets are
    // built, so a plain "star" gives up the third star even when "star:3" comes later in the list.
    if (n.any) continue;
    if (alone[n.candidates.front()])
      throw GoalError("goal \"" + n.name + "\": its object is named by an earlier goal as well");
    alone[n.candidates.front()] = true;
  }
  GoalSet set;
  // Maps an index in `all` to its index in the set, SIZE_MAX while it has none. Goals of one class
  // share entries: three "star" goals over four stars add four objects, not twelve.
  std::vector<std::size_t> slot(all.size(), SIZE_MAX);
  for (const Named& n : named) {
    Goal goal{n.name, {}};
    for (std::size_t c : n.candidates) {
      if (n.any && alone[c]) continue;
      if (slot[c] == SIZE_MAX) {
        if (set.objects.size() == GoalSet::MAX_OBJECTS)
          throw GoalError("the goals watch more than " + std::to_string(GoalSet::MAX_OBJECTS) + " objects");
        slot[c] = set.objects.size();
        set.objects.push_back(all[c]);
      }
      goal.objects.push_back(slot[c]);
    }
    if (goal.objects.empty())
      throw GoalError("goal \"" + n.name + "\": every object of its class is named by another goal");
    set.goals.push_back(std::move(goal));
  }
  // The exit opens only with its stars taken.
  for (std::size_t g = 0; g < set.goals.size(); ++g) {
    const Goal& goal = set.goals[g];
    // The first object stands for the whole goal, since a goal with several objects holds a single
    // class.
    if (set.objects[goal.objects.front()].className != "Exit") continue;
    std::size_t before = 0;
    for (std::size_t e = 0; e < g; ++e) before += set.objects[set.goals[e].objects.front()].className == "Star" ? 1 : 0;
    if (before < need)
      set.warning = "the exit needs " + std::to_string(need) + " stars and the goals before it name " +
                    std::to_string(before) + ": the others must be taken on the way";
    break;
  }
  return set;
}

// Gives each goal in turn the first taken object that no earlier goal has used. The mask holds no
// order of taking: with stars at bits 0 and 1 and the exit at bit 2, the mask 101 gives done = 1
// and next = {1}, and 111 gives done = 3. An object taken early thus counts once its goal's turn
// comes.
GoalProgress progressOf(const GoalSet& goals, std::uint64_t taken) {
  GoalProgress p;
  std::uint64_t used = 0;
  for (const Goal& goal : goals.goals) {
    std::optional<std::size_t> by;
    for (std::size_t o : goal.objects)
      if ((taken >> o & 1u) && !(used >> o & 1u)) {
        by = o;
        break;
      }
    if (!by) {
      for (std::size_t o : goal.objects)
        if (!(taken >> o & 1u)) p.next.push_back(o);
      return p;
    }
    used |= std::uint64_t{1} << *by;
    ++p.done;
  }
  return p;
}

std::string describeGoals(const GoalSet& goals) {
  std::string out;
  for (const Goal& g : goals.goals) out += (out.empty() ? "" : ", ") + g.name;
  return out;
}

}  // namespace walkfinder
