#pragma once
#include <vector>

#include "physics/Body.h"
#include "physics/Constraint.h"
#include "tavik/platform/objects/TK_GameObject.h"

namespace tavik {

// A level object with physics bodies and constraints. The object builds them in createPhysic
// (once, before onObjectCreated) and drops them in its destructor; the objects camera moves them
// into and out of the physics space meanwhile and calls the physics hooks. Synchronised
// relationships make synced children whose physics follows this object's. The calls that take
// bodies out of the space are legal inside a physics callback (the space queues them).
class TK_PhysicObject : public TK_GameObject {
 public:
  static constexpr const char* QUALIFIED_NAME = "tavik.platform.objects.TK_PhysicObject";

  // The base destructor (the object is then back in its pool), then the bodies and constraints
  // leave their space and are forgotten.
  void destructor() override;
  // With `syncronize`, a physics object also becomes a synced child.
  void addRelationship(TK_GameObject* object, bool syncronize) override;
  // Whether this synced child lets its parent's physics go while the child is outside the
  // physics rectangle; a parent that answers false keeps its own physics (and its children's) too.
  virtual bool allowRemoveSyncedChild() { return true; }
  virtual void onPhysicsAdded() {}
  virtual void onPhysicsRemoved() {}
  // The subclass builds its bodies and constraints; `groundBody` is the world's static body.
  virtual void createPhysic(const physics::BodyPtr& groundBody);
  // Stops the bodies that may not move (code-driven ones); bodies moved by the physics keep on.
  virtual void putToSleep();
  virtual void addJoint(const physics::ConstraintPtr& constraint);

  bool enablePhysics() const override { return _enablePhysics; }
  // False takes every body and constraint out of its space.
  virtual void setEnablePhysics(bool v);
  // Every body is in a space (also true without bodies).
  bool inSpace() const;

  // Level variables: the base's and enablePhysics.
  bool setProperty(std::string_view name, const PropertyValue& value) override;

  TK_PhysicObject* parentObject = nullptr;
  TK_PhysicObject* childObject = nullptr;
  std::vector<physics::BodyPtr> bodies;
  std::vector<physics::ConstraintPtr> joints;

  // engine-internal
  std::vector<TK_PhysicObject*> syncedChildren;
  bool hasChildren = false;
  void forgetRelationship(TK_GameObject* object) override;

 protected:
  void constructor() override;
  // Keeps the body; its user data names this object and, when given, the view that follows it.
  void addBody(const physics::BodyPtr& body, TK_View* view = nullptr);
  virtual void removeBody(const physics::BodyPtr&) {}
  void removeAllBodies();
  void removeAllJoints();
};

}  // namespace tavik
