/*
 * Fills in an asset record and, at its end, frees the frames it owns.
 */
#include "tavik/platform/textures/TK_Asset.h"

namespace tavik {

TK_Asset::TK_Asset(std::string n, std::string t, bool a, std::optional<std::string> q)
    : name(std::move(n)), type(std::move(t)), alpha(a), quality(std::move(q)) {}

void TK_Asset::destroy() {
  if (frames)
    for (auto& frame : *frames)
      if (frame) frame->destroy();
  // Display objects sharing the list keep it, with its frames already destroyed.
  frames.reset();
  name.clear();
  type.clear();
  quality.reset();
}

}  // namespace tavik
