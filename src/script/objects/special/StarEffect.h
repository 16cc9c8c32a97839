#pragma once
// STAND-IN for the shine of a taken star until the game objects land: an object without a view
// of its own that the game places where a star was taken.
#include "tavik/platform/objects/TK_GameObject.h"

namespace script {

class StarEffect : public tavik::TK_GameObject {
 public:
  static constexpr const char* QUALIFIED_NAME = "script.objects.special.StarEffect";
};

}  // namespace script
