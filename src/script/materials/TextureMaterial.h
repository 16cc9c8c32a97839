#pragma once
#include "tavik/platform/map/TK_CompoundMaterial.h"

namespace script {

// "GroundTexture" (code "F"): a compound material without physics. Every tile is the full cell
// of the repeating texture "GroundTexture"; the shape only picks the edge picture laid over it
// (none for RC1).
class TextureMaterial : public tavik::TK_CompoundMaterial {
 public:
  TextureMaterial();

 protected:
  // The compound view of the back end in use, with `alwaysRectTexture` on.
  void createTileView(tavik::TK_Tile* tile) override;
};

}  // namespace script
