// STAND-IN: see Levels.h.
#include "script/gameplay/Levels.h"

#include "tavik/platform/utils/EmbeddedLevels.h"

namespace script {

std::string_view Levels::getText(std::int32_t levelNumber) {
  if (levelNumber < 1 || levelNumber > TOTAL_LEVELS) return {};
  return tavik::EmbeddedLevels::get(levelNumber).value_or(std::string_view());
}

}  // namespace script
