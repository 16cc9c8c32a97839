#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/Point.h"
#include "runtime/Rectangle.h"
#include "runtime/Sprite.h"

namespace tavik {

class TK_DynamicAtlasData;

// One clip loaded into a runtime texture atlas: a container holding the clip, scaled by the
// atlas's scale factor, with each frame's measured bounds (rounded, grown by the padding; a
// frame that draws nothing gets 1 x 1), its place and its page. A display object that is not a
// vector clip counts as one frame. Made with std::make_shared; owned by its atlas.
class TK_DynamicAtlasChild : public runtime::Sprite {
 public:
  // Measures every frame (with strokes when padding is above 0, or when `withStrokes` says so)
  // and leaves the clip on frame 1.
  TK_DynamicAtlasChild(std::shared_ptr<runtime::DisplayObject> clip, std::string clipName, int padding,
                       double scaleFactor, bool withStrokes = false);

  // Draws the clip's current frame into its page at its place and lists it in the page's
  // description.
  void render();
  // Drops the clip, the lists and the pages.
  void destroy();

  // The clip's frame, from 1 (a clip that is not a vector clip is always on 1).
  std::uint32_t currentFrame() const;
  void gotoFrame(std::uint32_t frame);
  // The texture name of a frame: the clip name, and for a clip of more than one frame the
  // frame index from 0, zero-padded to the digits of the frame count (at least 2).
  std::string textureName(std::uint32_t frame) const;

  std::shared_ptr<runtime::DisplayObject> clip;
  std::uint32_t totalFrames = 0;
  std::string clipName;
  std::vector<runtime::Rectangle> boundsVector;
  std::vector<runtime::Point> pointsVector;
  std::vector<TK_DynamicAtlasData*> atlasData;
  double scaleFactor = 1;
  int padding = 0;
};

}  // namespace tavik
