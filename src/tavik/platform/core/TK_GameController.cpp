/*
 * Binds a controller to the stage of its game's view. Each start method takes the stage at once
 * when there is one; otherwise it sets a waiting flag and listens for ADDED_TO_STAGE, and the
 * callback finishes the job. The display list and GPU paths mirror each other, each with its own
 * flag and stage. setGameObject has to run first, since both start methods work through game_.
 */
#include "tavik/platform/core/TK_GameController.h"

#include "tavik/platform/constatns/TK_GlobalConstants.h"
#include "tavik/platform/core/TK_Game.h"

namespace tavik {

TK_GameController::TK_GameController() : stage_(TK_GlobalConstants::STAGE) {}

// The callbacks are bound to this object, so one still pending must be removed, or the game would
// call into a destroyed controller. The flags tell which were added.
TK_GameController::~TK_GameController() {
  if (waiting_ && game_)
    game_->removeEventCallback(runtime::Event::ADDED_TO_STAGE, runtime::delegate<&TK_GameController::onAddedToStage>(this));
  if (waitingForGpu_ && game_)
    game_->removeEventCallback(runtime::Event::ADDED_TO_STAGE,
                               runtime::delegate<&TK_GameController::onAddedToGpuStage>(this));
}

void TK_GameController::startStandardController() {
  if (runtime::Stage* stage = game_->bmdStage()) {
    stage_ = stage;
    addStandardEvents();
    return;
  }
  waiting_ = true;
  game_->addEventCallback(runtime::Event::ADDED_TO_STAGE, runtime::delegate<&TK_GameController::onAddedToStage>(this));
}

void TK_GameController::onAddedToStage(runtime::Event&) {
  waiting_ = false;
  game_->removeEventCallback(runtime::Event::ADDED_TO_STAGE, runtime::delegate<&TK_GameController::onAddedToStage>(this));
  stage_ = game_->bmdStage();
  addStandardEvents();
}

void TK_GameController::startMobileController() {
  if (runtime::GpuStage* stage = game_->gpuStage()) {
    gpuStage_ = stage;
    addMobileEvents();
    return;
  }
  waitingForGpu_ = true;
  game_->addEventCallback(runtime::Event::ADDED_TO_STAGE,
                          runtime::delegate<&TK_GameController::onAddedToGpuStage>(this));
}

// The game's GPU-layer view reaches the GPU layer's stage.
void TK_GameController::onAddedToGpuStage(runtime::Event&) {
  waitingForGpu_ = false;
  game_->removeEventCallback(runtime::Event::ADDED_TO_STAGE,
                             runtime::delegate<&TK_GameController::onAddedToGpuStage>(this));
  gpuStage_ = game_->gpuStage();
  addMobileEvents();
}

}  // namespace tavik
