/*
 * Shortens the base name held in the class record; no base gives an empty string.
 */
#include "tavik/platform/utils/global/getSuperclassName.h"

namespace tavik {

std::string getSuperclassName(const runtime::ClassInfo& objectClass) {
  if (objectClass.baseName.empty()) return {};
  return runtime::ClassRegistry::shortNameOf(objectClass.baseName);
}

}  // namespace tavik
