#include "tavik/platform/camera/TK_ObjectsCamera.h"

#include "physics/Space.h"
#include "tavik/platform/camera/TK_Camera.h"
#include "tavik/platform/core/TK_Game.h"
#include "tavik/platform/data/TK_CellBounds.h"
#include "tavik/platform/data/TK_ObjectPointer.h"
#include "tavik/platform/data/TK_ObjectsGrid.h"
#include "tavik/platform/display/TK_Layer.h"
#include "tavik/platform/objects/TK_PhysicObject.h"
#include "tavik/platform/tweener/TK_TweenPool.h"
#include "tavik/platform/tweener/TK_Tweener.h"

namespace tavik {

TK_ObjectsCamera::TK_ObjectsCamera(TK_Camera& cam, TK_ObjectsGrid& grid)
    : TK_CameraEngine(cam), objectsGrid(&grid), cells(TK_CellBounds::create()), visibleCells(TK_CellBounds::create()) {}

TK_ObjectsCamera::~TK_ObjectsCamera() {
  cells->dispose();
  visibleCells->dispose();
}

void TK_ObjectsCamera::initGame(TK_Game& g) {
  TK_CameraEngine::initGame(g);
  tweener = &g.tweener;
  dynamicObjects = &g.dynamicObjects;
  staticObjects = &g.staticObjects;
  hotObjects = &g.hotObjects;
  physicObjects = &g.physicObjects;
}

void TK_ObjectsCamera::update(bool) {}

void TK_ObjectsCamera::forcedRedraw() {}

void TK_ObjectsCamera::activateObject(TK_GameObject* object) {
  if (object->enableTweener && tweener) tweener->addPool(object->tweenPool());
  if (!hotObjects) return;
  if (object->enableHotUpdate()) {
    hotObjects->addItem(object);
  } else if (object->enableUpdate) {
    dynamicObjects->addItem(object);
  } else {
    staticObjects->addItem(object);
  }
}

void TK_ObjectsCamera::addObjectView(TK_GameObject* object) {
  object->_isAdded = true;
  if (!camera->editorMode) object->removePointers();
  if (object->layer && object->layer->objectList && object->layerPointer && !object->layerPointer->inList)
    object->layer->objectList->addItem(object->layerPointer);
  if (object->layer) addChild(object->layer, object->bmdView, nullptr);
  if (!camera->editorMode) activateObject(object);
  if (object->enablePhysics() && !object->isActivePhysic())
    if (auto* physic = dynamic_cast<TK_PhysicObject*>(object)) addObjectPhysic(physic, false);
  object->parent_ = object->layer;
  object->onViewAdded();
}

void TK_ObjectsCamera::addObjectPhysic(TK_PhysicObject* object, bool addToList) {
  if (physicSpace) {
    for (const physics::BodyPtr& body : object->bodies) physicSpace->add(body);
    for (const physics::ConstraintPtr& c : object->joints) physicSpace->add(c);
  }
  if (addToList && !object->enableHotUpdate() && physicObjects) {
    physicObjects->addItem(object);
    object->onPhysicsAdded();
  }
  object->_isActivePhysic = true;
  if (!object->hasChildren) return;
  for (std::size_t i = 0; i < object->syncedChildren.size(); ++i) {
    TK_PhysicObject* child = object->syncedChildren[i];
    if (!child->isDestroyed() && !child->isActivePhysic()) addObjectPhysic(child, addToList);
  }
}

void TK_ObjectsCamera::removeObjectPhysic(TK_PhysicObject* object) {
  if (!object) return;
  for (const physics::BodyPtr& body : object->bodies)
    if (physics::Space* space = body->space()) space->remove(body);
  for (const physics::ConstraintPtr& c : object->joints)
    if (physics::Space* space = c->space()) space->remove(c);
  if (physicObjects) physicObjects->removeItem(object);
  object->_isActivePhysic = false;
  object->onPhysicsRemoved();
}

void TK_ObjectsCamera::updateObjectInGrid(TK_GameObject* object) {
  object->removePointers();
  object->updateBounds();
  objectsGrid->setObject(object);
}

void TK_ObjectsCamera::updateObject(TK_GameObject* object) {
  if (!object || object->isDestroyed()) return;
  if (object->enableHotUpdate()) {
    if (!object->isAdded()) addObjectView(object);
    if (hotObjects) hotObjects->addItem(object);
    TK_TweenPool* pool = object->tweenPool();
    if (!pool->hasTweener() && tweener) tweener->addPool(pool);
    if (object->enablePhysics())
      if (auto* physic = dynamic_cast<TK_PhysicObject*>(object)) addObjectPhysic(physic, false);
    return;
  }
  if (hotObjects) hotObjects->removeItem(object);
  if (object->_tweenPool && object->_tweenPool->tweener() == tweener && tweener) tweener->removePool(object->_tweenPool);
  if (object->isAdded()) {
    activateObject(object);
  } else {
    updateObjectInGrid(object);
  }
}

}  // namespace tavik
