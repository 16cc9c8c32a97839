/*
 * Looks up a level's recorded walkthrough among the files embedded in the program.
 */
#include "script/gameplay/Walkthrough.h"

#include <string>

#include "runtime/EmbeddedFile.h"

extern const runtime::EmbeddedFile WALKTHROUGHS[];

namespace script {

std::string_view Walkthrough::getLevel(std::int32_t levelNumber) {
  if (levelNumber < 1 || levelNumber > TOTAL_LEVELS) return {};
  // The lookup key ends in .xml: level 7 asks for "Level_7.xml".
  const runtime::EmbeddedFile* file =
      runtime::findEmbedded(WALKTHROUGHS, "Level_" + std::to_string(levelNumber) + ".xml");
  return file ? file->text() : std::string_view();
}

}  // namespace script
