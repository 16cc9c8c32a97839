/*
 * Finds a level's text in rq_levels under a file name built from its number: 7 asks for
 * "Level_7.xml", and an unknown number gives none.
 */
#include "tavik/platform/utils/EmbeddedLevels.h"

#include <string>

#include "runtime/EmbeddedFile.h"

extern const runtime::EmbeddedFile rq_levels[];
extern const unsigned rq_levels_count;

namespace tavik {

std::optional<std::string_view> EmbeddedLevels::get(int number) {
  const runtime::EmbeddedFile* file = runtime::findEmbedded(rq_levels, "Level_" + std::to_string(number) + ".xml");
  if (!file) return std::nullopt;
  return file->text();
}

unsigned EmbeddedLevels::count() { return rq_levels_count; }

}  // namespace tavik
