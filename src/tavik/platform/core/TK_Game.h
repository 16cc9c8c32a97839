#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "physics/Space.h"
#include "tavik/platform/data/TK_ObjectList.h"
#include "tavik/platform/display/views/TK_ViewContainer.h"
#include "tavik/platform/events/GameFlowRecord.h"
#include "tavik/platform/signals/TK_Signal.h"
#include "tavik/platform/tweener/TK_Tweener.h"

namespace tavik {

class TK_ClipController;
class TK_Core;
class TK_GameController;
class TK_GameObject;
class TK_MapLoader;
class TK_MapOptions;
class TK_PhysicOptions;

// The engine's game base: the game object is a view that the game screen shows. create() sets
// up the core (which it owns for the run) and shows the world; the one physics space lives for
// the whole run and a level's close empties it. While the game runs (startGame() to
// pauseGame()) every stage frame is one tick, in this order:
//   1. input    onTickInput(): the game's controls read their keys;
//   2. physics  one step of the physics options' deltaTime (1/45 s in the game): the space
//               runs its interaction listeners when the step returns and applies the adds and
//               removes they queued; then every body registered with a view places that view at
//               its position and turns it to its rotation;
//   3. objects  update() of every object of `hotObjects`, then of `dynamicObjects`;
//   4. camera   the camera's rectangles, the tiles camera, the objects camera, the layers'
//               redraw and the dynamic background;
//   5. tweener  one step of `tweener`;
//   6. clips    one step of the game's clip controller;
//   then onTick(), the game's own work. Nothing else changes the world between ticks.
// Every hook is legal with no level open. Made directly (TK_View::construct) once and kept.
class TK_Game : public TK_ViewContainer {
 public:
  TK_Game();
  ~TK_Game() override;

  // Once: keeps the core and the options (owned from now on), sets the physics space up from
  // the physics options and the core up (TK_Core::setUp), shows the camera's view and makes the
  // clip controller of the game view.
  void create(std::unique_ptr<TK_Core> core, std::unique_ptr<TK_MapOptions> mapOptions,
              std::unique_ptr<TK_PhysicOptions> physicOptions);
  // Keeps the controller (not owned; it lives as long as the game) and calls on it, in this
  // order, setGameObject(this), onConnected() and startStandardController() (in GPU mode
  // startMobileController()).
  void setController(TK_GameController* controller);
  TK_GameController* controller() const { return controller_; }

  TK_Signal<GameFlowRecord&>& onGameEvent() const { return *onGameEvent_; }

  // Opens a level document: checked whole first (a bad document throws LevelDocumentError and
  // leaves the world as it was), then the open level closes, the loader reads it into the core,
  // the map builds its tile physics, onMapLoaded() runs (the wall builder), the view shows the
  // layers, the camera is placed on the current room and the first tiles pass is forced.
  // The document is kept for restartLevel().
  void openDocument(std::string_view document, std::string_view documentName);
  // Stops the ticks until startGame().
  virtual void pauseGame();
  // Starts or resumes the ticks.
  virtual void startGame();
  bool running() const { return running_; }
  // Puts the open level back to its start (its document loaded again); the tweens and timeouts
  // of `tweener` are dropped.
  virtual void restartLevel();
  // Closes the open level; the tweens and timeouts of `tweener` are dropped.
  virtual void clear();
  // One tick, in the order above (the stage frame calls it while the game runs).
  void tick();

  TK_Core* core() const { return core_.get(); }
  physics::Space& physicSpace() { return *physicSpace_; }
  TK_MapOptions* mapOptions() const { return mapOptions_.get(); }
  TK_PhysicOptions* physicOptions() const { return physicOptions_.get(); }
  TK_ClipController* clipController() const { return clipController_.get(); }

  // The game's own tweener: owner-driven, stepped once per tick.
  TK_Tweener tweener;
  // Filled by the objects camera; an object is in at most one of them.
  TK_ObjectList hotObjects{"hotObjects"};
  TK_ObjectList dynamicObjects{"dynamicObjects"};
  TK_ObjectList staticObjects{"staticObjects"};
  TK_ObjectList physicObjects{"physicObjects"};

  // engine-internal: the core's createObject hands over every object it has put into the world
  // (the level's objects while it loads, and those that objects make later). Empty here.
  virtual void onObjectEntered(TK_GameObject* object) { (void)object; }

 protected:
  virtual void onTickInput() {}
  virtual void onTick() {}
  // Between the map's tile physics and the view's layers: the game's wall builder.
  virtual void onMapLoaded() {}

 private:
  void onEnterFrame(runtime::Event& event);
  void placeBodyViews();
  void updateList(TK_ObjectList& list);

  std::unique_ptr<physics::Space> physicSpace_;
  std::unique_ptr<TK_MapOptions> mapOptions_;
  std::unique_ptr<TK_PhysicOptions> physicOptions_;
  std::unique_ptr<TK_Core> core_;
  std::unique_ptr<TK_MapLoader> loader_;
  std::unique_ptr<TK_ClipController> clipController_;
  PoolPtr<TK_Signal<GameFlowRecord&>> onGameEvent_;
  TK_GameController* controller_ = nullptr;
  std::optional<std::string> document_;
  std::string documentName_;
  bool running_ = false;
};

}  // namespace tavik
