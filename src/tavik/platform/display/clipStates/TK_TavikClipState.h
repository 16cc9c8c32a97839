#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tavik/platform/animation/BonePose.h"
#include "tavik/platform/display/clipStates/TK_ClipState.h"

namespace tavik {

// One state of a bone animation: for each of its frames (frame 1 first) one pose per bone, in
// bone order. `firstFrame` is the source clip's frame where the state starts (0 for documents).
// Bone clips keep their frame actions themselves, not in the shared state.
class TK_TavikClipState : public TK_ClipState {
 public:
  explicit TK_TavikClipState(std::uint32_t totalFrames, std::int32_t firstFrame = 0, std::string name = {});

  std::string toString() const { return "[TK_TavikClipState] " + name; }

  std::int32_t firstFrame = 0;
  std::vector<std::vector<BonePose>> frames;
  std::string name;
};

}  // namespace tavik
