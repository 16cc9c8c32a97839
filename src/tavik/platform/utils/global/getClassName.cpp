/*
 * Derives a short class name from the runtime type information, falling back to the raw name when
 * demangling fails.
 */
#include "tavik/platform/utils/global/getClassName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace tavik {

std::string shortTypeName(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                    std::free);
  std::string name = status == 0 && demangled ? demangled.get() : type.name();
  // Cut first, since template arguments can contain "::" themselves.
  name = name.substr(0, name.find('<'));
  return runtime::ClassRegistry::shortNameOf(name);
}

}  // namespace tavik
