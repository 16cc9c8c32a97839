/*
 * Keeps the table of classes and answers lookups by name and by ancestry. The qualified map owns
 * the entries and the short-name map points into it, so an entry must stay at its address once
 * added. Ancestry follows base names through findQualified, which may call the resolver.
 */
#include "runtime/ClassRegistry.h"

#include <memory>

namespace runtime {

ClassRegistry& ClassRegistry::instance() {
  // Allocated once and never destroyed, so it can still be used while other statics are torn down.
  static auto* r = new ClassRegistry();
  return *r;
}

std::string ClassRegistry::shortNameOf(std::string_view q) {
  auto pos = q.find_last_of(".:");
  return std::string(pos == std::string_view::npos ? q : q.substr(pos + 1));
}

const ClassInfo& ClassRegistry::add(ClassInfo info) {
  if (info.shortName.empty()) info.shortName = shortNameOf(info.qualifiedName);
  auto& slot = byQualified_[info.qualifiedName];
  // A known name is overwritten in place, which keeps pointers handed out earlier valid.
  if (slot) {
    *slot = std::move(info);
  } else {
    slot = std::make_unique<ClassInfo>(std::move(info));
  }
  byShort_[slot->shortName] = slot.get();
  return *slot;
}

const ClassInfo* ClassRegistry::findQualified(std::string_view q) {
  auto it = byQualified_.find(std::string(q));
  if (it != byQualified_.end()) return it->second.get();
  if (resolver_) return resolver_(*this, q);
  return nullptr;
}

const ClassInfo* ClassRegistry::findShort(std::string_view s) const {
  auto it = byShort_.find(std::string(s));
  return it == byShort_.end() ? nullptr : it->second;
}

const ClassInfo* ClassRegistry::base(const ClassInfo& info) {
  if (info.baseName.empty()) return nullptr;
  return findQualified(info.baseName);
}

bool ClassRegistry::isA(const ClassInfo& info, std::string_view ancestor) {
  const ClassInfo* c = &info;
  // The step limit ends the walk when base names form a cycle.
  for (int guard = 0; c && guard < 64; ++guard) {
    if (c->qualifiedName == ancestor) return true;
    c = base(*c);
  }
  return false;
}

}  // namespace runtime
