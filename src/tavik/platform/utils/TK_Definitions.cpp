/*
 * Keeps one process-wide map from short class name to ClassInfo pointer. Registration writes to it
 * and getDefinition() reads it, so a class must be registered before it is asked for.
 */
#include "tavik/platform/utils/TK_Definitions.h"

#include "runtime/Errors.h"

namespace tavik {

std::unordered_map<std::string, const runtime::ClassInfo*>& TK_Definitions::library() {
  // Allocated on first use and never deleted, so static construction or destruction order cannot
  // invalidate it.
  static auto* map = new std::unordered_map<std::string, const runtime::ClassInfo*>();
  return *map;
}

void TK_Definitions::registerDefinition(const runtime::ClassInfo& objectClass) {
  library()[objectClass.shortName] = &objectClass;
}

void TK_Definitions::registerClasses(const std::vector<const runtime::ClassInfo*>& classes) {
  for (const runtime::ClassInfo* c : classes)
    if (c) registerDefinition(*c);
}

const runtime::ClassInfo& TK_Definitions::getDefinition(std::string_view className) {
  auto it = library().find(std::string(className));
  if (it == library().end())
    throw runtime::ArgumentError("Class with name \"" + std::string(className) + "\" is not registered.");
  return *it->second;
}

}  // namespace tavik
