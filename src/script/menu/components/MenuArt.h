#pragma once
// The pictures of the menus and the HUD, and the disposal of the views they are made of. Main
// thread.
#include <cstdint>
#include <string_view>

#include "runtime/ClassRegistry.h"

namespace tavik {
class TK_ViewContainer;
}

namespace script {

class MenuArt {
 public:
  // The class of a rendered picture. One that the rasteriser did not leave in the bitmap store (a
  // broken or missing art file) is named in the trace and replaced by an empty transparent
  // picture of `frames` frames, so the menus still build and work.
  static const runtime::ClassInfo& picture(std::string_view name, std::uint32_t frames = 1);
  // Empties the container: pooled views (plain containers with their own content, pictures,
  // clips) are disposed back to their pools; views of other classes are only taken out, their
  // owners dispose them.
  static void disposeChildren(tavik::TK_ViewContainer* container);
};

}  // namespace script
