/*
 * Places four bars in one container and feeds them from the game's counters whenever the game asks
 * for an update. For a flight it works out both end points in the coordinates of the container the
 * clip will live in, starts the object's own animation, then takes the clip in as a child. The
 * game pointer is used without a test, so the game has to outlive the GUI.
 */
#include "script/gameplay/GameGUI.h"

#include "script/gameplay/Game.h"
#include "script/menu/gui/HealthBar.h"
#include "script/menu/gui/PauseButton.h"
#include "script/menu/gui/StarsBar.h"
#include "script/menu/gui/TimeBar.h"
#include "script/objects/gear/Chest.h"
#include "script/objects/gear/Door.h"
#include "script/objects/gear/Key.h"
#include "tavik/platform/core/TK_Core.h"
#include "tavik/platform/display/TK_Layer.h"
#include "tavik/platform/tweener/TK_TweenPool.h"

namespace script {

GameGUI::GameGUI(Game* owner)
    : game(owner),
      pauseOwner_(tavik::TK_View::construct<PauseButton>()),
      healthOwner_(tavik::TK_View::construct<HealthBar>()),
      timeOwner_(tavik::TK_View::construct<TimeBar>()),
      starsOwner_(tavik::TK_View::construct<StarsBar>()) {
  // The raw pointers are only views of the parts; the four owners keep them alive.
  btnPause = pauseOwner_.get();
  healthBar = healthOwner_.get();
  timeBar = timeOwner_.get();
  starsBar = starsOwner_.get();
  btnPause->setPosition(PAUSE_X, PAUSE_Y);
  healthBar->setPosition(HEALTH_X, BARS_Y);
  timeBar->setPosition(TIME_X, BARS_Y);
  starsBar->setPosition(STARS_X, BARS_Y);
  for (tavik::TK_View* part : {static_cast<tavik::TK_View*>(btnPause), static_cast<tavik::TK_View*>(healthBar),
                               static_cast<tavik::TK_View*>(timeBar), static_cast<tavik::TK_View*>(starsBar)})
    addView(part);
}

GameGUI::~GameGUI() {
  if (!disposed) GameGUI::dispose();
}

// The parts are the GUI's own; a key's clip or a treasure still here belongs to its object.
void GameGUI::dispose() {
  // The children are taken out while the container is still whole, before the base's dispose runs.
  if (!disposed) removeAll();
  tavik::TK_ViewContainer::dispose();
}

void GameGUI::resetBars() {
  starsBar->reset(game->starsTotal);
  healthBar->reset(game->healthTotal);
  timeBar->reset(game->timeTotal);
}

void GameGUI::updateTime() { timeBar->update(game->timeElapsed, game->timeTotal); }

void GameGUI::updateHealth() { healthBar->update(game->healthAmount, game->healthTotal); }

void GameGUI::updateStars() { starsBar->update(game->starsCollected, game->starsTotal, game->starsForExit); }

void GameGUI::collectKey(Key* key) {
  if (!key) return;
  runtime::Point start = globalToLocal(game->getGlobalObjectXY(key));
  // With the stars bar at 420, 28 the slot comes to 365, 31.
  runtime::Point end{starsBar->x() + KEY_SLOT_X, starsBar->y() + KEY_SLOT_Y};
  key->collectToGUI(start, end);
  if (key->clip) addView(key->clip);
}

void GameGUI::useKey(Key* key, Door* door) {
  if (!key || !door || !key->clip) return;
  // The screen point is read before the clip changes parent; read afterwards, it would already go
  // through the new layer and the clip would jump.
  runtime::Point onStage = key->clip->localToGlobal({0, 0});
  tavik::TK_Layer* layer = game->core() ? game->core()->getLayerByName("Dynamic_Front") : nullptr;
  // Without a core or that layer the clip stays in the GUI and the door is not opened from here.
  if (!layer) return;
  runtime::Point inLayer = layer->globalToLocal(onStage);
  layer->addView(key->clip);
  key->openDoor(inLayer, {door->x(), door->y()});
}

void GameGUI::collectBays(Chest* chest) {
  if (!chest) return;
  runtime::Point start = globalToLocal(game->getGlobalObjectXY(chest));
  runtime::Point end{starsBar->x() + BAYS_X, starsBar->y() + BAYS_Y};
  chest->collectToGUI(start, end);
  if (chest->bays) addView(chest->bays);
  // The timeout captures the bar itself, so the bar must live as long as the chest's pool can fire
  // it.
  StarsBar* bar = starsBar;
  chest->tweenPool()->addTimeout(BAYS_ICON_DELAY, [bar] { bar->showBaysIcon(); });
}

}  // namespace script
