/*
 * Keeps a clip state's rate positive and its action slots one per frame, with frame 1 in slot 0.
 */
#include "tavik/platform/display/clipStates/TK_ClipState.h"

namespace tavik {

TK_ClipState::TK_ClipState(std::uint32_t totalFrames, double fps) : totalFrames_(totalFrames) {
  setFps(fps);
  actions.resize(totalFrames_);
}

void TK_ClipState::addFrameAction(std::uint32_t frame, const FrameAction& action) {
  if (frame < 1 || frame > totalFrames_) return;
  actions[frame - 1] = action;
}

// NaN also fails the comparison and becomes 1.
void TK_ClipState::setFps(double v) { fps_ = v > 0 ? v : 1; }

}  // namespace tavik
