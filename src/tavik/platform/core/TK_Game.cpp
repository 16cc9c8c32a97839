#include "tavik/platform/core/TK_Game.h"

#include "tavik/platform/core/TK_GameController.h"

namespace tavik {

TK_Game::TK_Game() : onGameEvent_(TK_Signal<GameFlowRecord&>::create()) {}

TK_Game::~TK_Game() = default;

// A countdown of the level that closes must not fire in the next one.
void TK_Game::restartLevel() { tweener.clear(); }
void TK_Game::clear() { tweener.clear(); }

void TK_Game::setController(TK_GameController* controller) {
  controller_ = controller;
  controller->setGameObject(this);
  controller->onConnected();
  controller->startStandardController();
}

}  // namespace tavik
