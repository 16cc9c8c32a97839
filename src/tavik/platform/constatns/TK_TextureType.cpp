/*
 * Maps a profile name to a texture type by exact match, falling back to LD.
 */
#include "tavik/platform/constatns/TK_TextureType.h"

namespace tavik {

const char* TK_TextureType::getTypeByProfile(std::string_view profile) {
  if (profile == "baselineConstrained") return SD;
  if (profile == "baselineExtended") return HD;
  return LD;
}

}  // namespace tavik
