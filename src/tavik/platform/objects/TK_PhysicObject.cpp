/*
 * Keeps the bodies and constraints of a game object and takes them out of their physics space, for
 * good in the destructor or for a time through setEnablePhysics. Nothing here puts them into a
 * space; addBody and addJoint only store them. Synchronised relationships to other physics objects
 * are kept a second time in syncedChildren.
 */
#include "tavik/platform/objects/TK_PhysicObject.h"

#include <algorithm>

#include "physics/Space.h"
#include "tavik/platform/data/BodyLink.h"

namespace tavik {

void TK_PhysicObject::constructor() {
  TK_GameObject::constructor();
  type = "physic_object";
  _enablePhysics = true;
  syncedChildren.clear();
}

// The flag is tested before the base runs, since the base ends this life. The object is then back
// in its pool while its bodies are still listed, so no step below may create an object that could
// reuse it.
void TK_PhysicObject::destructor() {
  if (_isDestroyed) return;
  TK_GameObject::destructor();
  removeAllBodies();
  removeAllJoints();
  parentObject = nullptr;
  syncedChildren.clear();
  hasChildren = false;
}

void TK_PhysicObject::addRelationship(TK_GameObject* object, bool syncronize) {
  TK_GameObject::addRelationship(object, syncronize);
  if (!syncronize) return;
  if (auto* child = dynamic_cast<TK_PhysicObject*>(object)) {
    syncedChildren.push_back(child);
    hasChildren = true;
  }
}

void TK_PhysicObject::forgetRelationship(TK_GameObject* object) {
  TK_GameObject::forgetRelationship(object);
  // A child added twice is listed twice; every entry goes at once.
  syncedChildren.erase(std::remove(syncedChildren.begin(), syncedChildren.end(), object), syncedChildren.end());
}

void TK_PhysicObject::createPhysic(const physics::BodyPtr&) {}

void TK_PhysicObject::putToSleep() {
  for (const physics::BodyPtr& body : bodies) {
    if (body->allowMovement()) continue;
    body->setVelocity({0, 0});
    body->setAngularVelocity(0);
  }
}

void TK_PhysicObject::addBody(const physics::BodyPtr& body, TK_View* view) {
  if (!body) return;
  bodies.push_back(body);
  BodyLink::bind<TK_GameObject>(body->userData(), this);
  if (view) body->userData().view = view;
}

void TK_PhysicObject::addJoint(const physics::ConstraintPtr& constraint) {
  if (constraint) joints.push_back(constraint);
}

void TK_PhysicObject::removeAllBodies() {
  // A body outside any space has a null space and is only dropped from the list.
  for (const physics::BodyPtr& body : bodies)
    if (physics::Space* space = body->space()) space->remove(body);
  bodies.clear();
}

void TK_PhysicObject::removeAllJoints() {
  for (const physics::ConstraintPtr& c : joints)
    if (physics::Space* space = c->space()) space->remove(c);
  joints.clear();
}

void TK_PhysicObject::setEnablePhysics(bool v) {
  ++filingChanges;
  _enablePhysics = v;
  // Switching on changes the flag alone. Switching off empties the space but, unlike
  // removeAllBodies, keeps both lists, so the same bodies can be put back later.
  if (v) return;
  for (const physics::BodyPtr& body : bodies)
    if (physics::Space* space = body->space()) space->remove(body);
  for (const physics::ConstraintPtr& c : joints)
    if (physics::Space* space = c->space()) space->remove(c);
}

bool TK_PhysicObject::inSpace() const {
  return std::all_of(bodies.begin(), bodies.end(), [](const physics::BodyPtr& b) { return b->inSpace(); });
}

bool TK_PhysicObject::setProperty(std::string_view name, const PropertyValue& value) {
  static const PropertyTable<TK_PhysicObject> table{{"enablePhysics", &TK_PhysicObject::setEnablePhysics}};
  if (auto stored = table.set(*this, name, value)) return *stored;
  return TK_GameObject::setProperty(name, value);
}

}  // namespace tavik
