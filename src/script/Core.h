#pragma once
#include "tavik/platform/core/TK_Core.h"

namespace script {

// The game's engine core: what the world is made of. While the engine core is set up (once, after
// the map exists, before any level) it registers the game's sounds with the sound player, makes
// the six world layers (back to front: "Ground_Back", "Static_Back", "Dynamic_Back",
// "Ground_Front", "Grass", "Dynamic_Front"), the seven terrain materials in their fixed order
// (the index is the order: 0 "TavikGround" C, 1 "Grass" B, 2 "Spikes" E, 3 "GroundBack" D,
// 4 "GroundTexture" F, 5 "Secret" G, 6 "Ground" A; the border walls use material 0), and the
// level-object and background classes by short name (ObjectClasses).
class Core : public tavik::TK_Core {
 public:
  static constexpr const char* CLASS_NAME = "script.Core";

  void registerAssets() override;
};

}  // namespace script
