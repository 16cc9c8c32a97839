#pragma once
#include <cstdint>
#include <vector>

#include "tavik/platform/display/interfaces/TK_IMovieClip.h"

namespace tavik {

// One state of a clip: its frame count, its rate (frames per second, positive, else 1) and one
// action slot per frame. Owned by its clip for the clip's life.
class TK_ClipState {
 public:
  explicit TK_ClipState(std::uint32_t totalFrames, double fps = 60);
  virtual ~TK_ClipState() = default;

  // Sets the slot of frame 1..totalFrames, replacing what was there; other frames are ignored.
  void addFrameAction(std::uint32_t frame, const FrameAction& action);
  double fps() const { return fps_; }
  void setFps(double v);
  std::uint32_t totalFrames() const { return totalFrames_; }

  // engine-internal: the action of each frame (index frame - 1); empty slots hold none.
  std::vector<FrameAction> actions;

 protected:
  double fps_ = 60;
  std::uint32_t totalFrames_ = 0;
};

}  // namespace tavik
