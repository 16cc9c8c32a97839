#pragma once
#include <string>
#include <utility>

#include "tavik/platform/data/IntrusiveList.h"
#include "tavik/platform/data/ListLinks.h"

namespace tavik {

class TK_GameObject;

// Game objects linked through their own `next`, `prev` and engine-internal `objectList`; an object
// is in at most one such list, and adding it here takes it out of any other. Owns no object.
template <class GameObject>
class ObjectListOf final : public IntrusiveList<ObjectListOf<GameObject>, GameObject, ObjectLinks> {
 public:
  explicit ObjectListOf(std::string name = {}) : name(std::move(name)) {}
  ObjectListOf(const ObjectListOf&) = delete;
  ObjectListOf& operator=(const ObjectListOf&) = delete;

  // Unlinks every object; the objects stay alive.
  void removeAll() { this->unlinkAll(); }
  // Destroys every object (its destructor() returns it to its pool).
  void clear() {
    this->drain([](GameObject* object) {
      object->objectList = nullptr;
      object->destructor();
    });
  }

  std::string name;
};

using TK_ObjectList = ObjectListOf<TK_GameObject>;

}  // namespace tavik
