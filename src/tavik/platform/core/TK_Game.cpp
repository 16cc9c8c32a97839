/*
 * Runs the game world over one physics space. create() builds the core and the loader,
 * openDocument() fills the world from a document, and startGame() hooks tick() to the stage
 * frames. Each tick steps the physics, copies body positions to their views, updates the object
 * lists, then moves on to the camera and the tweener. The last document opened is kept as text, so
 * restartLevel() can load it again until clear() drops it.
 */
#include "tavik/platform/core/TK_Game.h"

#include <cmath>

#include "tavik/platform/camera/TK_Camera.h"
#include "tavik/platform/camera/TK_CameraView.h"
#include "tavik/platform/core/TK_Core.h"
#include "tavik/platform/core/TK_GameController.h"
#include "tavik/platform/data/TK_MapOptions.h"
#include "tavik/platform/data/TK_PhysicOptions.h"
#include "tavik/platform/display/TK_ClipController.h"
#include "tavik/platform/map/TK_Map.h"
#include "tavik/platform/objects/TK_GameObject.h"
#include "tavik/platform/utils/TK_MapLoader.h"

namespace tavik {

TK_Game::TK_Game()
    : physicSpace_(std::make_unique<physics::Space>()), onGameEvent_(TK_Signal<GameFlowRecord&>::create()) {}

// The view is held by the core's camera but parented here, so it is detached before the core goes.
// The loader was built on the core and goes before it. The core in turn goes while the physics
// space, which closeLevel() clears, still exists.
TK_Game::~TK_Game() {
  if (running_) removeEnterFrame(runtime::delegate<&TK_Game::onEnterFrame>(this));
  clipController_.reset();
  if (core_ && core_->camera) {
    TK_View* view = core_->camera->view.get();
    if (view->parent() == this) removeView(view);
  }
  loader_.reset();
  core_.reset();
}

void TK_Game::create(std::unique_ptr<TK_Core> core, std::unique_ptr<TK_MapOptions> mapOptions,
                     std::unique_ptr<TK_PhysicOptions> physicOptions) {
  mapOptions_ = std::move(mapOptions);
  physicOptions_ = physicOptions ? std::move(physicOptions) : std::make_unique<TK_PhysicOptions>();
  physicSpace_->setGravity(physicOptions_->gravity());
  physicSpace_->setVelocityIterations(static_cast<int>(physicOptions_->velocityIterations));
  physicSpace_->setPositionIterations(static_cast<int>(physicOptions_->positionIterations));
  core_ = std::move(core);
  // setUp keeps a pointer to the options, so they are stored in mapOptions_ first.
  core_->setUp(*this, *mapOptions_);
  loader_ = std::make_unique<TK_MapLoader>(*core_, 1, false);
  addView(core_->camera->view.get());
  clipController_ = std::make_unique<TK_ClipController>(this);
}

void TK_Game::setController(TK_GameController* controller) {
  controller_ = controller;
  controller->setGameObject(this);
  controller->onConnected();
  if (gpuMode) {
    controller->startMobileController();
  } else {
    controller->startStandardController();
  }
}

void TK_Game::openDocument(std::string_view document, std::string_view documentName) {
  if (!core_) return;
  std::string text(document);
  std::string name(documentName);
  loader_->loadMap(text, name);
  // Kept only after loadMap has returned: if it throws, restartLevel() still has the previous
  // document.
  document_ = std::move(text);
  documentName_ = std::move(name);
  core_->map->createMapPhysic();
  onMapLoaded();
  core_->camera->updateLayersView();
  core_->camera->placeOnRoom(core_->currentRoom());
  core_->camera->update(true);
}

void TK_Game::startGame() {
  if (running_) return;
  running_ = true;
  addEnterFrame(runtime::delegate<&TK_Game::onEnterFrame>(this));
}

void TK_Game::pauseGame() {
  if (!running_) return;
  running_ = false;
  removeEnterFrame(runtime::delegate<&TK_Game::onEnterFrame>(this));
}

// A countdown of the level that closes must not fire in the next one.
void TK_Game::restartLevel() {
  tweener.clear();
  if (!core_ || !document_) return;
  std::string document = *document_;
  std::string name = documentName_;
  openDocument(document, name);
}

void TK_Game::clear() {
  tweener.clear();
  // Without a document, a later restartLevel() drops the tweens and does nothing else.
  document_.reset();
  if (core_) core_->closeLevel();
}

void TK_Game::onEnterFrame(runtime::Event&) { tick(); }

void TK_Game::placeBodyViews() {
  for (const physics::BodyPtr& body : physicSpace_->bodies()) {
    // The cast is unchecked: whatever sets userData().view must store a TK_View.
    auto* view = static_cast<TK_View*>(body->userData().view);
    if (!view || !view->hasView()) continue;
    physics::Vec2 p = body->position();
    view->setX(p.x);
    view->setY(p.y);
    // A turn costs a sine and a cosine: only bodies that turned pay for it.
    double degrees = body->rotation() * TK_View::RADIANS_TO_DEGREE_PI;
    if (degrees != view->rotation()) view->setRotation(degrees);
  }
}

void TK_Game::updateList(TK_ObjectList& list) {
  for (TK_GameObject* object = list.firstItem; object;) {
    // Read before update(), because an object may leave the list during its own update.
    TK_GameObject* next = object->next;
    object->update();
    object = next;
  }
}

void TK_Game::tick() {
  onTickInput();
  // Null until create() has run; a tick before that skips the physics.
  if (physicOptions_) {
    physicSpace_->step(physicOptions_->deltaTime);
    placeBodyViews();
  }
  updateList(hotObjects);
  updateList(dynamicObjects);
  // Comes after the object updates, so the camera works with this tick's positions.
  if (core_ && core_->camera) core_->camera->update();
  tweener.update();
  if (clipController_) clipController_->update();
  onTick();
}

}  // namespace tavik
