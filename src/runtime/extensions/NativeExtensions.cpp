#include "runtime/extensions/NativeExtensions.h"

#include <map>

#include "runtime/extensions/DesktopAlert.h"

namespace runtime {
namespace {
std::map<std::string, NativeExtensions::Factory>& desktopSet() {
  static std::map<std::string, NativeExtensions::Factory> m = {
      {NativeAlert::kClassName, [] { return std::static_pointer_cast<NativeExtension>(std::make_shared<DesktopAlert>()); }},
  };
  return m;
}

std::map<std::string, NativeExtensions::Factory>& classes() {
  static std::map<std::string, NativeExtensions::Factory> m = desktopSet();
  return m;
}
}  // namespace

void NativeExtensions::registerClass(const std::string& className, Factory factory) {
  if (factory) classes()[className] = std::move(factory);
  else classes().erase(className);
}

void NativeExtensions::unregisterClass(const std::string& className) { classes().erase(className); }

bool NativeExtensions::has(const std::string& className) { return classes().count(className) != 0; }

std::shared_ptr<NativeExtension> NativeExtensions::make(const std::string& className) {
  auto it = classes().find(className);
  return it == classes().end() ? nullptr : it->second();
}

void NativeExtensions::resetForTests() { classes() = desktopSet(); }

}  // namespace runtime
