/*
 * Looks a setting up by name without adding an entry when it is absent.
 */
#include "tavik/platform/core/TK_LevelSettings.h"

namespace tavik {

const runtime::Value* TK_LevelSettings::get(std::string_view name) const {
  auto it = values_.find(name);
  return it == values_.end() ? nullptr : &it->second;
}

}  // namespace tavik
