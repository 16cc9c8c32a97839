/*
 * Makes backgrounds from class records and offers an update() that does nothing until a subclass
 * overrides it.
 */
#include "tavik/platform/display/TK_DynamicBackground.h"

#include "runtime/Errors.h"
#include "tavik/platform/utils/global/getSuperclassName.h"

namespace tavik {

bool TK_DynamicBackground::isExtends(const runtime::ClassInfo& backgroundClass) {
  return getSuperclassName(backgroundClass) == getClassName<TK_DynamicBackground>();
}

ViewPtr<TK_DynamicBackground> TK_DynamicBackground::createInstance(const runtime::ClassInfo& backgroundClass) {
  const Factory* factory = backgroundClass.factoryAs<Factory>();
  // Either no factory pointer comes back or the stored function pointer is itself null; both
  // throw.
  if (!factory || !*factory)
    throw runtime::Error("The class " + backgroundClass.qualifiedName + " cannot be made as a background.");
  return (*factory)();
}

void TK_DynamicBackground::update(int, int) {}

}  // namespace tavik
