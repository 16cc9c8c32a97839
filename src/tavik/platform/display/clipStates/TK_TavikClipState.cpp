/*
 * Starts a state at the default 60 frames per second with one empty pose list per frame.
 */
#include "tavik/platform/display/clipStates/TK_TavikClipState.h"

namespace tavik {

TK_TavikClipState::TK_TavikClipState(std::uint32_t totalFrames, std::int32_t firstFrame, std::string name)
    : TK_ClipState(totalFrames), firstFrame(firstFrame), frames(totalFrames), name(std::move(name)) {}

}  // namespace tavik
