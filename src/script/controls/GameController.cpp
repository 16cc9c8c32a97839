/*
 * Turns key events, or the steps of a recorded walkthrough, into the game's input flags. Both
 * routes go through flagOf(), so live keys and playback write the same flags. The key handlers
 * also feed the recorder when there is one. Flags change only after onConnected() has found the
 * game, and keys are heard only after addStandardEvents() has found a stage.
 */
#include "script/controls/GameController.h"

#include "runtime/KeyboardEvent.h"
#include "runtime/Stage.h"
#include "script/gameplay/Game.h"
#include "script/gameplay/Walkthrough.h"
#include "tavik/platform/utils/TK_WalkPlayer.h"
#include "tavik/platform/utils/TK_WalkRecorder.h"

namespace script {

GameController::GameController() = default;

GameController::~GameController() { removeStandardEvents(); }

// Null when the connected object is not a Game; flagOf() then yields no flag and keys change
// nothing.
void GameController::onConnected() { game = dynamic_cast<Game*>(getGameObject()); }

void GameController::addStandardEvents() {
  runtime::Stage* stage = bmdStage();
  // Repeating the call on the same stage adds no second pair of listeners; a different stage first
  // releases the old one.
  if (!stage || listening_ == stage) return;
  removeStandardEvents();
  listening_ = stage;
  stageAlive_ = stage->lifeToken();
  stage->addEventListener(runtime::KeyboardEvent::KEY_DOWN, runtime::delegate<&GameController::onKeyDown>(this));
  stage->addEventListener(runtime::KeyboardEvent::KEY_UP, runtime::delegate<&GameController::onKeyUp>(this));
}

void GameController::removeStandardEvents() {
  // The stage is held by plain pointer, so its life token is read before the pointer is used. A
  // stage that has gone is simply forgotten.
  if (listening_ && stageAlive_ && *stageAlive_) {
    listening_->removeEventListener(runtime::KeyboardEvent::KEY_DOWN, runtime::delegate<&GameController::onKeyDown>(this));
    listening_->removeEventListener(runtime::KeyboardEvent::KEY_UP, runtime::delegate<&GameController::onKeyUp>(this));
  }
  listening_ = nullptr;
  stageAlive_.reset();
}

// Two keys share each flag, so releasing D clears rightKey even while the right arrow is still
// held.
bool* GameController::flagOf(std::uint32_t keyCode) const {
  if (!game) return nullptr;
  switch (keyCode) {
    case 39:  // Right
    case 68:  // D
      return &game->rightKey;
    case 37:  // Left
    case 65:  // A
      return &game->leftKey;
    case 38:  // Up
    case 87:  // W
      return &game->upKey;
    default:
      return nullptr;
  }
}

void GameController::onKeyDown(runtime::Event& event) {
  auto* key = dynamic_cast<runtime::KeyboardEvent*>(&event);
  if (!key) return;
  auto code = static_cast<std::uint32_t>(key->keyCode);
  if (bool* flag = flagOf(code)) *flag = true;
  // The recorder gets every key code heard, including those that have no flag.
  if (recorder) recorder->keyDown(code);
}

void GameController::onKeyUp(runtime::Event& event) {
  auto* key = dynamic_cast<runtime::KeyboardEvent*>(&event);
  if (!key) return;
  auto code = static_cast<std::uint32_t>(key->keyCode);
  if (bool* flag = flagOf(code)) *flag = false;
  if (recorder) recorder->keyUp(code);
}

void GameController::recordFrame() {
  if (!recorder) return;
  runtime::Point pointer = runtime::Stage::pointerPosition(bmdStage());
  recorder->addMouseXY(pointer.x, pointer.y);
}

void GameController::initSimulator(std::int32_t levelNumber) {
  ended_ = false;
  std::string_view document = Walkthrough::getLevel(levelNumber);
  // A level with no recorded document also drops any earlier player, which makes playControl() do
  // nothing.
  player = document.empty() ? nullptr : std::make_unique<tavik::TK_WalkPlayer>(document);
}

void GameController::initSimulator(std::string_view walkthroughDocument) {
  ended_ = false;
  player = std::make_unique<tavik::TK_WalkPlayer>(walkthroughDocument);
}

void GameController::initRecorder(std::int32_t levelNumber) {
  recorder = std::make_unique<tavik::TK_WalkRecorder>("walk_" + std::to_string(levelNumber));
  recordFrame();
}

void GameController::playControl() {
  if (!player) return;
  const tavik::WalkStep* step = player->getStep();
  if (!step) {
    // The flags stay as the last step left them; the end is only noted for walkthroughEnded().
    ended_ = true;
    return;
  }
  // Presses come before releases, so a key listed in both within one step ends up cleared.
  for (std::uint32_t code : step->keysDown)
    if (bool* flag = flagOf(code)) *flag = true;
  for (std::uint32_t code : step->keysUp)
    if (bool* flag = flagOf(code)) *flag = false;
}

}  // namespace script
