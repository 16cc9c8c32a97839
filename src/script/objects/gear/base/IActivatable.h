#pragma once
#include <vector>

#include "tavik/platform/objects/TK_GameObject.h"

namespace script {

// A mechanism that switches drive (a door, a sliding platform, a saw, an elevator). The contract:
// - activate() toggles: every call reverses the state the mechanism is in or moving toward (a
//   closed or closing door starts to open, an open or opening one to close), from where it is
//   now; two calls in one tick cancel out. It takes no argument and reports nothing.
// - It may be called at any tick, also while the mechanism is off screen or out of the physics
//   space, and from the collision rules (which run after the physics step has returned), never
//   during a step. A mechanism that moves off screen turns its own hot update on while it moves
//   and off when it rests.
// - Callers: the switches through activateLinked() (a floor button on press and on release, a
//   lever when it arrives on its other side), the lock rule (a door 60 ticks after a key was
//   used) and the elevator rule (an elevator that crushed the hero). Nothing else calls it.
// - A destroyed mechanism is never called: the engine drops it from every relationship list when
//   its life ends.
class IActivatable {
 public:
  virtual ~IActivatable() = default;
  virtual void activate() = 0;
};

// What a switch does when it switches: activate() of every object linked to `driver` that is an
// IActivatable, in link order (relationships), skipping the others (boxes, spike balls) and
// objects already destroyed. The list is walked as it stood when the call began. Returns how
// many were activated.
inline int activateLinked(const tavik::TK_GameObject& driver) {
  if (!driver.relationships) return 0;
  const std::vector<tavik::TK_GameObject*> linked = *driver.relationships;
  int activated = 0;
  for (tavik::TK_GameObject* object : linked) {
    if (!object || object->isDestroyed()) continue;
    if (auto* mechanism = dynamic_cast<IActivatable*>(object)) {
      mechanism->activate();
      ++activated;
    }
  }
  return activated;
}

}  // namespace script
