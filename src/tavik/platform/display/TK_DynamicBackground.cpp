#include "tavik/platform/display/TK_DynamicBackground.h"

#include "tavik/platform/utils/global/getSuperclassName.h"

namespace tavik {

bool TK_DynamicBackground::isExtends(const runtime::ClassInfo& backgroundClass) {
  return getSuperclassName(backgroundClass) == getClassName<TK_DynamicBackground>();
}

void TK_DynamicBackground::update(int, int) {}

}  // namespace tavik
