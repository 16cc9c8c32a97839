#pragma once
#include "runtime/EventDispatcher.h"

namespace runtime {
class GpuStage;
class Stage;
}  // namespace runtime

namespace tavik {

class TK_Game;

// The base of the input controller that the game object drives: it learns its game object and
// waits until that object's view is on a stage before it installs its input listeners
// (addStandardEvents on the display list's stage, addMobileEvents on the GPU layer's stage).
// Subclasses override the hooks, which are empty here.
class TK_GameController : public runtime::EventDispatcher {
 public:
  // Takes TK_GlobalConstants::STAGE as its stage.
  TK_GameController();
  ~TK_GameController() override;

  // Runs once the game object is known.
  virtual void onConnected() {}
  // Runs once the stage is known; the counterpart is never called by the base.
  virtual void addStandardEvents() {}
  virtual void removeStandardEvents() {}
  // The GPU back end's counterparts: run once the GPU layer's stage is known.
  virtual void addMobileEvents() {}
  virtual void removeMobileEvents() {}

  // The game object, or null before the game took this controller.
  TK_Game* getGameObject() const { return game_; }
  runtime::Stage* bmdStage() const { return stage_; }
  // The GPU layer's stage once the mobile controller has started, else null.
  runtime::GpuStage* gpuStage() const { return gpuStage_; }

  // engine-internal: called by TK_Game::setController, in this order.
  void setGameObject(TK_Game* game) { game_ = game; }
  // With the game's view on a stage: takes that stage and calls addStandardEvents(); otherwise
  // does so at the view's first "addedToStage".
  void startStandardController();
  // The same with the game's GPU-layer view, its stage and addMobileEvents().
  void startMobileController();

 private:
  void onAddedToStage(runtime::Event& event);
  void onAddedToGpuStage(runtime::Event& event);

  TK_Game* game_ = nullptr;
  runtime::Stage* stage_;
  runtime::GpuStage* gpuStage_ = nullptr;
  bool waiting_ = false;
  bool waitingForGpu_ = false;
};

}  // namespace tavik
