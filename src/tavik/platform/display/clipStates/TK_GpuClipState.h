#pragma once
#include <memory>
#include <vector>

#include "tavik/platform/display/clipStates/TK_ClipState.h"

namespace runtime {
class GpuTexture;
}

namespace tavik {

using GpuFrames = std::vector<std::shared_ptr<runtime::GpuTexture>>;

// A state of a GPU movie clip: its textures (frame n at n - 1; the frame count is their
// number), its rate and one action slot per frame. Owned by its clip for the clip's life.
class TK_GpuClipState : public TK_ClipState {
 public:
  explicit TK_GpuClipState(GpuFrames textures, double fps = 60);

  GpuFrames textures;
};

}  // namespace tavik
