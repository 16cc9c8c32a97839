#pragma once
#include <memory>
#include <string>
#include <vector>

namespace runtime {
class WorkerPool;
}
namespace tavik {
class TK_DynamicAtlas;
}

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

  // The same over several frames: measures here, and worker threads of its own pack, draw and
  // colour the pages; each step() does a frame's share of what is left for the main thread (with
  // `finish`, all of it, helping the workers) and gives true once every page is uploaded.
  GpuAssetLoader();
  ~GpuAssetLoader();
  bool step(bool finish);
  // The part of the work done, 0 to 1.
  double progress() const;
  const std::vector<std::string>& missing() const { return missing_; }

 private:
  std::unique_ptr<runtime::WorkerPool> workers_;  // outlives the atlas's run
  std::unique_ptr<tavik::TK_DynamicAtlas> atlas_;
  std::vector<std::string> missing_;
  std::vector<std::size_t> filters_;  // the game's colour adjustment, a job per page
  std::size_t nextPage_ = 0;          // the next page to upload
};

}  // namespace script
