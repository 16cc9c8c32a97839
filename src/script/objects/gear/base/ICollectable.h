#pragma once
// STAND-IN for the pickups' contract until the game objects land.

namespace script {

// A pickup the hero takes by touching it; the game calls collect() once per pickup.
class ICollectable {
 public:
  virtual ~ICollectable() = default;
  virtual void collect() = 0;
};

}  // namespace script
