/*
 * Takes its frame count from the shared list before moving it, with null giving zero frames.
 */
#include "tavik/platform/display/clipStates/TK_BmdClipState.h"

namespace tavik {

TK_BmdClipState::TK_BmdClipState(std::shared_ptr<BmdFrames> f, double fps)
    : TK_ClipState(f ? static_cast<std::uint32_t>(f->size()) : 0, fps), frames(std::move(f)) {}

}  // namespace tavik
