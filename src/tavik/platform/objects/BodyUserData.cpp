/*
 * Resolves a physics body to the live game object that owns it.
 */
#include "tavik/platform/objects/BodyUserData.h"

#include <algorithm>

#include "tavik/platform/data/BodyLink.h"
#include "tavik/platform/objects/TK_PhysicObject.h"

namespace tavik::body_data {

TK_GameObject* object(const physics::Body& body) {
  auto* owner = BodyLink::liveObject<TK_GameObject>(body.userData());
  if (!owner || owner->isDestroyed()) return nullptr;
  auto* physic = dynamic_cast<TK_PhysicObject*>(owner);
  if (!physic) return owner;
  // A live physics object may have let go of this body; bodies are compared by address, and other
  // kinds of owner skip this test.
  bool listed = std::any_of(physic->bodies.begin(), physic->bodies.end(),
                            [&](const physics::BodyPtr& b) { return b.get() == &body; });
  return listed ? owner : nullptr;
}

}  // namespace tavik::body_data
