#pragma once
#include <memory>

#include "Harlo/ShellSettings.h"
#include "runtime/MovieLoader.h"
#include "runtime/Sprite.h"

namespace harlo {
class HarloMain;
}

// The outer movie, the program's entry on the stage: once it stands on the stage it loads the host
// movie (class "HarloMain") into a movie loader of its own, kept as its child for the run, and
// leaves the rest to the host. Main thread.
class MainBuild : public runtime::Sprite {
 public:
  static constexpr const char* kHostClass = "HarloMain";

  // Registers the host movie's class, made with these settings (replaces an earlier one).
  static void registerHost(harlo::ShellSettings settings);

  MainBuild();
  ~MainBuild() override;

  const std::shared_ptr<runtime::MovieLoader>& loader() const { return loader_; }
  // The host once its load has completed, else null.
  harlo::HarloMain* host() const;

 private:
  void onAddedToStage(runtime::Event&);
  void init();
  std::shared_ptr<runtime::MovieLoader> loader_;
};
