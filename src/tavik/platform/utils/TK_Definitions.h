#pragma once
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "runtime/ClassRegistry.h"

namespace tavik {

// The engine's class registry by short class name: level documents and background settings name
// classes this way. Classes are the runtime's ClassInfo entries (stable addresses, never freed).
class TK_Definitions {
 public:
  // Files the class under its short name, replacing a class filed earlier under that name.
  static void registerDefinition(const runtime::ClassInfo& objectClass);
  static void registerClasses(const std::vector<const runtime::ClassInfo*>& classes);
  // Throws runtime::ArgumentError for a name never registered (names compare exactly).
  static const runtime::ClassInfo& getDefinition(std::string_view className);

  // engine-internal
  static std::unordered_map<std::string, const runtime::ClassInfo*>& library();
};

}  // namespace tavik
