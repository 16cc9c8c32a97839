#pragma once
#include <vector>

#include "physics/Contact.h"

namespace physics {

class Body;

enum class InteractionEvent { Begin, Ongoing, End };
// Sensor when either shape is a sensor, else Collision.
enum class InteractionKind { Sensor, Collision };

// One present interaction of a body with another (all shapes of the two bodies together).
struct Interaction {
  Body* other = nullptr;  // valid while the two interact
  InteractionKind kind = InteractionKind::Collision;
  bool ignored = false;   // a pre-listener answered ignore
  std::vector<Contact> contacts;  // of the last step; normals point toward `other`
};

}  // namespace physics
