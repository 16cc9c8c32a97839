#include "tavik/platform/core/TK_GameController.h"

#include "tavik/platform/constatns/TK_GlobalConstants.h"
#include "tavik/platform/core/TK_Game.h"

namespace tavik {

TK_GameController::TK_GameController() : stage_(TK_GlobalConstants::STAGE) {}

TK_GameController::~TK_GameController() {
  if (waiting_ && game_)
    game_->removeEventCallback(runtime::Event::ADDED_TO_STAGE, runtime::delegate<&TK_GameController::onAddedToStage>(this));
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

}  // namespace tavik
