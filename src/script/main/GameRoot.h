#pragma once
#include <memory>

#include "runtime/Sprite.h"
#include "script/gameplay/GameManager.h"
#include "tavik/platform/display/views/TK_View.h"

namespace runtime {
class GpuSprite;
class Stage;
}  // namespace runtime

namespace script {

class BmdAssetLoader;
class GameManager;
class GpuAssetLoader;
class LaunchScreen;

// The game movie's root. Once on the stage (the first time only) it gives the engine its stage,
// shows the launch screen and starts the asset loader, the bar following its progress. At
// "renderComplete" the launch screen and the loader go, the top-level classes are registered by
// short name and the GameManager is made, its view added here (GPU mode: on the GPU layer, placed
// as this movie is), for the rest of the run. GPU mode loads the GPU pictures (GpuAssetLoader)
// first: within that frame on the virtual clock, so runs repeat; on the real clock over the next
// frames, drawn by worker threads while the launch screen stays. Made by the preloader through the class registry; owns the loader and the
// GameManager. Main thread.
class GameRoot : public runtime::Sprite {
 public:
  static constexpr const char* CLASS_NAME = "script.main.GameRoot";

  GameRoot();
  ~GameRoot() override;

  LaunchScreen* launchScreen() const { return launch_.get(); }
  BmdAssetLoader* assetLoader() const { return loader_.get(); }
  GameManager* gameManager() const { return gameManager_.get(); }

 private:
  void onAddedToStage(runtime::Event&);
  void onRenderProgress(runtime::Event&);
  void onRenderComplete(runtime::Event&);
  void onAtlasFrame(runtime::Event&);
  void startGame();
  void removeLaunchScreen();
  void listenToLoader(bool on);
  void onEnterFrame(runtime::Event&);
  void followMovie();

  std::shared_ptr<LaunchScreen> launch_;
  std::unique_ptr<BmdAssetLoader> loader_;
  std::unique_ptr<GpuAssetLoader> gpuLoader_;
  tavik::ViewPtr<GameManager> gameManager_;
  // GPU mode: the GPU layer's holder of the GameManager's view.
  std::shared_ptr<runtime::GpuSprite> gpuHolder_;
  runtime::Stage* stageGiven_ = nullptr;
  bool started_ = false;
};

}  // namespace script
