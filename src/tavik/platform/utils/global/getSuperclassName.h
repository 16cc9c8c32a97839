#pragma once
#include <string>

#include "runtime/ClassRegistry.h"

namespace tavik {

// The short class name of the class's direct base; empty for a class without a base.
std::string getSuperclassName(const runtime::ClassInfo& objectClass);

}  // namespace tavik
