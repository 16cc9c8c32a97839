#pragma once
#include <string>

#include "tavik/platform/animation/BonePose.h"

namespace tavik {

// One bone of a read animation: the library class of its part, its kind ("Sprite" or
// "MovieClip") and its starting pose (the first key of the first state, unscaled).
struct BoneData {
  std::string name;
  std::string type;
  BonePose data;
};

}  // namespace tavik
