#pragma once
#include <memory>

#include "tavik/platform/display/clipStates/TK_ClipState.h"
#include "tavik/platform/textures/TK_Asset.h"

namespace tavik {

// A state of a bitmap clip: the asset's own frame list (shared with the store), its rate and
// one action slot per frame. The frame count is fixed when the state is made.
class TK_BmdClipState : public TK_ClipState {
 public:
  explicit TK_BmdClipState(std::shared_ptr<BmdFrames> frames, double fps = 60);

  std::shared_ptr<BmdFrames> frames;
};

}  // namespace tavik
