#pragma once
#include <string>
#include <utility>

#include "tavik/platform/data/TK_IntrusiveList.h"
#include "tavik/platform/data/TK_ListLinks.h"

namespace tavik {

class TK_GameObject;

// Game objects linked through their own `next`, `prev` and engine-internal `objectList`; an object
// is in at most one such list, and adding it here takes it out of any other. Owns no object.
template <class GameObject>
class TK_ObjectListOf final : public TK_IntrusiveList<TK_ObjectListOf<GameObject>, GameObject, TK_ObjectLinks> {
 public:
  explicit TK_ObjectListOf(std::string name = {}) : name(std::move(name)) {}
  TK_ObjectListOf(const TK_ObjectListOf&) = delete;
  TK_ObjectListOf& operator=(const TK_ObjectListOf&) = delete;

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

using TK_ObjectList = TK_ObjectListOf<TK_GameObject>;

}  // namespace tavik
