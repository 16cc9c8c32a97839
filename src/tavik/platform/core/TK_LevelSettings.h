#pragma once
#include <string>
#include <string_view>

#include "runtime/Value.h"

namespace tavik {

// An open record of a level's settings: any named value can be set and read back (the level
// loader stores the attributes of a level document's settings element, as text).
class TK_LevelSettings {
 public:
  void set(std::string_view name, runtime::Value value) { values_[std::string(name)] = std::move(value); }
  // The value, or null when the name was never set.
  const runtime::Value* get(std::string_view name) const;
  bool has(std::string_view name) const { return get(name) != nullptr; }
  const runtime::Record& values() const { return values_; }

 private:
  runtime::Record values_;
};

}  // namespace tavik
