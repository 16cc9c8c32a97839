#pragma once
#include <array>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/ClassRegistry.h"
#include "tavik/platform/render/TK_AssetLoader.h"

namespace script {

// The game's start-up rendering. The constructor reads the bone animations, puts the game's
// colour filter on the rasteriser, queues every picture list (BMD_ASSETS and GAME_ASSETS,
// MENU_ASSETS and GUI_ASSETS transparent, then BACKGROUNDS and NO_BORDER_ASSETS opaque) and
// starts rendering on worker threads, one frame later; reports as the engine's asset loader does
// ("renderProgress" 0..100, one "renderComplete"). A picture missing from the art library is named
// in one trace and left out. Main thread.
class BmdAssetLoader : public tavik::TK_AssetLoader {
 public:
  // `workers`: threads drawing the pictures (0: the main thread alone).
  explicit BmdAssetLoader(unsigned workers = defaultWorkers());
  ~BmdAssetLoader() override;

  // One per core besides the main thread's, at most 8; 0 on a single core.
  static unsigned defaultWorkers();
  // True once "renderComplete" has gone out (also when it went out inside the constructor).
  bool complete() const { return complete_; }
  // The names of the lists that are not in the art library, in list order.
  const std::vector<std::string>& missing() const { return missing_; }

 private:
  // The classes of the names; a name without one is named in a trace (once) and left out.
  template <std::size_t N>
  std::vector<const runtime::ClassInfo*> classes(const std::array<std::string_view, N>& names);
  void onComplete(runtime::Event&);

  std::vector<std::string> missing_;
  std::set<std::string, std::less<>> reported_;
  bool complete_ = false;
};

}  // namespace script
