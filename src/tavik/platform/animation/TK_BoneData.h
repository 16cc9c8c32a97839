#pragma once
#include <string>

#include "tavik/platform/animation/TK_BonePose.h"

namespace tavik {

// One bone of a read animation: the library class of its part, its kind ("Sprite" or
// "MovieClip") and its starting pose (the first key of the first state, unscaled).
struct TK_BoneData {
  std::string name;
  std::string type;
  TK_BonePose data;
};

}  // namespace tavik
