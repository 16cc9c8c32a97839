#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/EventDispatcher.h"
#include "tavik/platform/objects/TK_JointAxis.h"
#include "tavik/platform/pools/Pooled.h"

namespace tavik {

class TK_GameObject;

// A link between two level objects: the first setObject records the first end, the second
// completes the joint (each end gets the other as a relationship, synchronised when the joint
// or either end asks for it, and an axis in its joints list). Ids are per level (clearIDs at
// each load). Pooled: create() and dispose(); dispose() raises "close" once it is back in the
// pool. The ends must be placed (setLayer) before they are set.
class TK_Joint : public runtime::EventDispatcher, public Pooled<TK_Joint> {
 public:
  static TK_Joint* create();
  static bool existJointID(std::uint32_t id);
  static TK_Joint* getJointByID(std::uint32_t id);
  static void removeID(std::uint32_t id);
  // Empties the registry (the next free id is 1 again) and disposes the joints left open.
  static void clearIDs();
  // Every registered joint, by id.
  static std::vector<TK_Joint*> getAllJoints();

  // The first call sets the first end, the second completes the joint; later calls are ignored.
  void setObject(TK_GameObject* object);
  // Registers the joint under the id (replacing) and moves the next free id above it.
  void setID(std::uint32_t id);
  // name "joint_" + the next free id, then setID with it.
  void generateID();
  const std::string& name() const { return _name; }
  // The empty text gives "joint_" + id.
  void setName(const std::string& name);
  // Each end's name, or "none".
  std::string firstObjectName() const;
  std::string secondObjectName() const;
  bool complete() const { return secondObject != nullptr; }
  // Unlinks both axes from both ends' lists, returns the axes and itself to their pools, leaves
  // the registry (when the entry is this joint) and raises "close". A second call does nothing.
  void dispose();
  // engine-internal (editor): redraws the joint's editor view, if it has one.
  void redrawView();

  bool syncronize = false;
  std::int32_t id = 0;
  TK_JointAxis* firstAxis = nullptr;
  TK_JointAxis* secondAxis = nullptr;
  TK_GameObject* firstObject = nullptr;
  TK_GameObject* secondObject = nullptr;

 private:
  friend class Pooled<TK_Joint>;
  TK_Joint() = default;
  void conscturctJoint();

  std::string _name;
};

}  // namespace tavik
