#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "runtime/Recyclable.h"

namespace tavik {

// Free lists chosen at run time by a name, for a family of classes pooled by name rather than by
// exact type (game objects share one list per short class name). The same rules as Pooled:
// never freed, last in first out, filing ends the object's life (bumps its generation), and an
// object already filed is not filed twice. Base derives from runtime::Recyclable. Main thread.
template <class Base>
class NamedPools {
 public:
  // The object filed last under `name`, handed out again, or null when there is none.
  static Base* take(std::string_view name) {
    auto it = lists().find(name);
    if (it == lists().end() || it->second.empty()) return nullptr;
    Base* object = it->second.back();
    it->second.pop_back();
    object->takeFromFreeList();
    return object;
  }
  // Ends the object's life and files it under `name`; false (nothing done) when it is filed.
  static bool put(std::string_view name, Base* object) {
    if (!object || object->inFreeList()) return false;
    object->fileInFreeList();
    auto it = lists().find(name);
    if (it == lists().end()) it = lists().emplace(std::string(name), std::vector<Base*>()).first;
    it->second.push_back(object);
    return true;
  }
  // Objects filed under `name`.
  static std::size_t length(std::string_view name) {
    auto it = lists().find(name);
    return it == lists().end() ? 0 : it->second.size();
  }

 private:
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  using Lists = std::unordered_map<std::string, std::vector<Base*>, NameHash, std::equal_to<>>;
  static Lists& lists() {
    static auto* all = new Lists();  // looked up by name only, never walked
    return *all;
  }
};

}  // namespace tavik
