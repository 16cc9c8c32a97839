#pragma once
#include <string>
#include <typeinfo>

#include "runtime/ClassRegistry.h"

namespace tavik {

// The short name (without namespace or package) of a C++ type: "tavik::TK_Bounds" -> "TK_Bounds".
std::string shortTypeName(const std::type_info& type);

// The short class name of a registered class.
inline std::string getClassName(const runtime::ClassInfo& objectClass) { return objectClass.shortName; }

// The short class name of an object's dynamic class (its static class when not polymorphic).
template <class T>
std::string getClassName(const T& object) {
  return shortTypeName(typeid(object));
}

// The short class name of a class given as a type.
template <class T>
std::string getClassName() {
  return shortTypeName(typeid(T));
}

}  // namespace tavik
