/*
 * Counts the textures before moving them, since the base is initialised first.
 */
#include "tavik/platform/display/clipStates/TK_GpuClipState.h"

namespace tavik {

TK_GpuClipState::TK_GpuClipState(GpuFrames textures, double fps)
    : TK_ClipState(static_cast<std::uint32_t>(textures.size()), fps), textures(std::move(textures)) {}

}  // namespace tavik
