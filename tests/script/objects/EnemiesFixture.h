#pragma once
// The enemies' rooms: the game (its collision rules and its answers) in one room of 10 x 7 cells,
// the floor's top at y 420 (a resting hero's centre at y 391), with the keys, the enemies by
// class and their explosions at hand.
#include <algorithm>
#include <string>
#include <vector>

#include "script/FlowFixture.h"
#include "tavik/platform/display/views/TK_ClipView.h"

namespace flow {

constexpr int UP = 38, LEFT = 37, RIGHT = 39;
// The floor with terrain spikes under x 280 to 420.
const std::vector<std::string> SPIKED_FLOOR = {"*", "*", "*", "*", "*", "*", "Cba Cba Cba Cba Eba Eba Cba Cba Cba Cba"};
// The ticks a death's explosion lasts: 10 frames at 20 frames per second.
constexpr int EXPLOSION_TICKS = 30;

// The object element with its placement's flips.
inline std::string flipped(std::string element, bool horisontal, bool vertical) {
  const std::string flip = std::string("<flip horisontal=\"") + (horisontal ? "1" : "0") + "\" vertical=\"" +
                           (vertical ? "1" : "0") + "\"/>";
  element.insert(element.find("/>") + 2, flip);
  return element;
}

class Enemies : public GameWorld {
 protected:
  void hold(int code) { key(runtime::KeyboardEvent::KEY_DOWN, code); }
  void release(int code) { key(runtime::KeyboardEvent::KEY_UP, code); }
  // The level objects of class T, by x.
  template <class T>
  std::vector<T*> all() const {
    std::vector<T*> found;
    for (tavik::TK_ObjectList* list : {&game->hotObjects, &game->dynamicObjects, &game->staticObjects})
      for (tavik::TK_GameObject* o = list->firstItem; o; o = o->next)
        if (auto* t = dynamic_cast<T*>(o)) found.push_back(t);
    std::sort(found.begin(), found.end(), [](T* a, T* b) { return a->x() < b->x(); });
    return found;
  }
  // The explosion clips among the object's children.
  static int explosions(tavik::TK_ViewContainer& o) {
    int n = 0;
    for (tavik::TK_View* v : o.children())
      if (auto* clip = dynamic_cast<tavik::TK_ClipView*>(v); clip && clip->clipClass()->shortName == "GreenExplode") ++n;
    return n;
  }
};

}  // namespace flow
