/*
 * Keeps one process-wide table from class alias to factory; an alias that is not in it yields
 * null, and looking it up does not add an entry.
 */
#include "runtime/Externalizable.h"

#include <unordered_map>

namespace runtime {
namespace {
std::unordered_map<std::string, std::function<std::shared_ptr<Externalizable>()>>& aliases() {
  // Created on first use, so registrations from static initialisers work in whatever order they
  // run.
  static auto* m = new std::unordered_map<std::string, std::function<std::shared_ptr<Externalizable>()>>();
  return *m;
}
}  // namespace

void registerClassAlias(const std::string& alias, std::function<std::shared_ptr<Externalizable>()> factory) {
  if (factory) {
    aliases()[alias] = std::move(factory);
  } else {
    aliases().erase(alias);
  }
}

std::shared_ptr<Externalizable> makeByAlias(const std::string& alias) {
  auto it = aliases().find(alias);
  return it == aliases().end() ? nullptr : it->second();
}

}  // namespace runtime
