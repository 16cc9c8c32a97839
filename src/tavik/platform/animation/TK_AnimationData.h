#pragma once
#include <memory>
#include <vector>

#include "tavik/platform/animation/BoneData.h"
#include "tavik/platform/display/clipStates/TK_TavikClipState.h"

namespace tavik {

// One read bone animation: its bones in document order and, per state (state 1 first), one pose
// per bone for every frame. Never changed after reading; shared by every clip built from it.
class TK_AnimationData {
 public:
  std::vector<BoneData> bones;
  std::vector<std::unique_ptr<TK_TavikClipState>> states;
};

}  // namespace tavik
