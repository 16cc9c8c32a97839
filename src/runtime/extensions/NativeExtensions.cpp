/*
 * Keeps a table from class name to factory, which starts as a copy of a fixed desktop set and is
 * changed by registering and unregistering. Lookups run the factory each time and cache nothing. A
 * process reset copies the desktop set back, dropping whatever was registered since.
 */
#include "runtime/extensions/NativeExtensions.h"

#include <map>

#include "runtime/ProcessState.h"
#include "runtime/extensions/DesktopAlert.h"

namespace runtime {
namespace {
const std::map<std::string, NativeExtensions::Factory>& desktopSet() {
  static const auto* m = new std::map<std::string, NativeExtensions::Factory>{
      {NativeAlert::kClassName, [] { return std::static_pointer_cast<NativeExtension>(std::make_shared<DesktopAlert>()); }},
  };
  return *m;
}

std::map<std::string, NativeExtensions::Factory>& classes() {
  // Allocated once and never freed, so the table stays usable while other static objects are
  // destroyed.
  static auto* m = new std::map<std::string, NativeExtensions::Factory>(desktopSet());
  return *m;
}

// Back to the desktop set.
[[maybe_unused]] const bool resetRegistered =
    ProcessState::addReset(ProcessState::Layer::Runtime, [] { classes() = desktopSet(); });
}  // namespace

void NativeExtensions::registerClass(const std::string& className, Factory factory) {
  // An empty factory removes the entry, so has() never reports a class that cannot be called.
  if (factory) classes()[className] = std::move(factory);
  else classes().erase(className);
}

void NativeExtensions::unregisterClass(const std::string& className) { classes().erase(className); }

bool NativeExtensions::has(const std::string& className) { return classes().count(className) != 0; }

std::shared_ptr<NativeExtension> NativeExtensions::make(const std::string& className) {
  auto it = classes().find(className);
  return it == classes().end() ? nullptr : it->second();
}


}  // namespace runtime
