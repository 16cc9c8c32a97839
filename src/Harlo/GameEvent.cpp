/*
 * Carries requests the game raises on the stage to the shell's timeline and its ads. Each handler
 * reads the static `HarloMain::adMgr` at the moment of the event, so requests made before the
 * configuration has ended are dropped, not queued. Stop and resume are only named here; HarloMain
 * handles them.
 */
#include "Harlo/GameEvent.h"

#include "Harlo/AdMgr.h"
#include "Harlo/HarloMain.h"
#include "Harlo/os.h"
#include "runtime/Stage.h"

namespace harlo {

using runtime::delegate;

GameEvent::GameEvent(runtime::Stage& stage, HarloMain& host)
    : stage_(stage), stageAlive_(stage.lifeToken()), host_(host) {
  stage_.addEventListener(SHOW_CONTROL, delegate<&GameEvent::onShowControl>(this));
  stage_.addEventListener(HIDE_CONTROL, delegate<&GameEvent::onHideControl>(this));
  stage_.addEventListener(SHOW_BANNER, delegate<&GameEvent::onShowBanner>(this));
  stage_.addEventListener(HIDE_BANNER, delegate<&GameEvent::onHideBanner>(this));
  stage_.addEventListener(SHOW_INTER, delegate<&GameEvent::onShowInter>(this));
}

GameEvent::~GameEvent() {
  // The stage is touched only while its token says it lives.
  if (!*stageAlive_) return;
  stage_.removeEventListener(SHOW_CONTROL, delegate<&GameEvent::onShowControl>(this));
  stage_.removeEventListener(HIDE_CONTROL, delegate<&GameEvent::onHideControl>(this));
  stage_.removeEventListener(SHOW_BANNER, delegate<&GameEvent::onShowBanner>(this));
  stage_.removeEventListener(HIDE_BANNER, delegate<&GameEvent::onHideBanner>(this));
  stage_.removeEventListener(SHOW_INTER, delegate<&GameEvent::onShowInter>(this));
}

void GameEvent::onShowControl(runtime::Event&) {
  // The frame changes on every platform. A repeated event changes nothing, as gotoAndStop()
  // ignores the current frame.
  host_.gotoAndStop(4);
  if (os::isMobile() && HarloMain::adMgr) HarloMain::adMgr->showBanner();
}

void GameEvent::onHideControl(runtime::Event&) {
  // Leaving frame 4 also releases any key still held by a touch button.
  host_.gotoAndStop(3);
  if (os::isMobile() && HarloMain::adMgr) HarloMain::adMgr->showBanner();
}

void GameEvent::onShowBanner(runtime::Event&) {
  if (os::isMobile() && HarloMain::adMgr) HarloMain::adMgr->showBanner();
}

void GameEvent::onHideBanner(runtime::Event&) {
  // Clears the wish too, so the banner stays hidden when a full-screen ad ends.
  if (os::isMobile() && HarloMain::adMgr) HarloMain::adMgr->hideBanner();
}

void GameEvent::onShowInter(runtime::Event&) {
  // Only a request: the manager's pacing may turn it down.
  if (os::isMobile() && HarloMain::adMgr) HarloMain::adMgr->showInterstitial();
}

}  // namespace harlo
