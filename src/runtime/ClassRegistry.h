#pragma once
#include <any>
#include <memory>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace runtime {

// One class known to the runtime by name: the engine's class registry, the asset store and the
// sound classes all look classes up here. `factory` is type-erased: each user stores and reads
// its own factory type (for example std::function<std::shared_ptr<DisplayObject>()>).
struct ClassInfo {
  std::string qualifiedName;  // "script.objects.characters.Hero"; art symbols: the symbol name
  std::string shortName;      // "Hero"
  std::string baseName;       // qualified name of the direct base, empty for a root class
  std::any factory;
  bool artSymbol = false;     // a library picture (assets/art/<name>.svg)

  template <class F>
  const F* factoryAs() const { return std::any_cast<F>(&factory); }
};

// The table of classes by qualified and by short name. Main thread only.
class ClassRegistry {
 public:
  static ClassRegistry& instance();

  // Adds or replaces the class of that qualified name; returns the stored entry (stable address).
  const ClassInfo& add(ClassInfo info);
  // By qualified name; falls back to the resolver (art symbols found on disk). Null when unknown.
  const ClassInfo* findQualified(std::string_view qualifiedName);
  // By short name: the class registered last under that short name. Null when unknown.
  const ClassInfo* findShort(std::string_view shortName) const;
  // The direct base of a class, or null.
  const ClassInfo* base(const ClassInfo& info);
  // True when `info` is `ancestorQualified` or derives from it.
  bool isA(const ClassInfo& info, std::string_view ancestorQualified);

  // Called for a qualified name that is not registered; may register it and return the entry.
  using Resolver = std::function<const ClassInfo*(ClassRegistry&, std::string_view)>;
  void setResolver(Resolver r) { resolver_ = std::move(r); }

  // The short name of a qualified name ("a.b.C" -> "C", "a.b::C" -> "C").
  static std::string shortNameOf(std::string_view qualifiedName);

 private:
  std::unordered_map<std::string, std::unique_ptr<ClassInfo>> byQualified_;
  std::unordered_map<std::string, const ClassInfo*> byShort_;
  Resolver resolver_;
};

}  // namespace runtime
