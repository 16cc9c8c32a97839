#pragma once
#include <string>
#include <vector>

namespace script {

// The GPU display path's pictures: every list the game shows (BMD_ASSETS, then gpuGameAssets,
// which adds the bat-wing parts to GAME_ASSETS, then MENU_ASSETS, GUI_ASSETS, BACKGROUNDS and
// NO_BORDER_ASSETS) drawn into one runtime atlas, measured as the bitmap store measures them (no
// margin; strokes included but for the opaque lists), so each texture has the bitmap frame's size
// and registration point, given the game's colour filter as the bitmap store's pictures are, and
// uploaded into the GPU texture tables, where the views find each picture by its short class name. Needs the GPU display layer started and the bone animations
// read. Main thread.
class GpuAssetLoader {
 public:
  static constexpr const char* ATLAS_NAME = "gameAtlas";
  // Pages grow up to 2048 px.
  static constexpr const char* TEXTURE_TYPE = "ld";

  // Draws and uploads everything within the call. A picture the art library lacks is named in
  // one trace and left out; the names left out are returned, in list order.
  static std::vector<std::string> load();
};

}  // namespace script
