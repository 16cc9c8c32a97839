// STAND-IN: see GameGUI.h.
#include "script/gameplay/GameGUI.h"

#include "script/objects/gear/Key.h"

namespace script {

GameGUI::GameGUI(Game* owner) : game(owner), pauseButton_(tavik::TK_View::construct<PauseButton>()) {
  btnPause = pauseButton_.get();
  addView(btnPause);
}

void GameGUI::dispose() {
  if (!disposed && btnPause->parent() == this) removeView(btnPause);
  tavik::TK_ViewContainer::dispose();
}

void GameGUI::collectBays(Chest* chest) { baysFlown = chest; }

void GameGUI::collectKey(Key* key) { keyFlown = key; }

void GameGUI::useKey(Key* key, Door* door) {
  keyUsed = key;
  key->openDoor(door);
}

}  // namespace script
