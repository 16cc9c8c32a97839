/*
 * Streams game objects into and out of the view and the physics space around the camera. A pass
 * takes out views that left the view rectangle, scans the grid cells under the physics rectangle
 * to start physics and add views, then walks physicObjects, the objects simulated without a view.
 * Objects move between the grid, where a scan can find them, and the game's object lists, which
 * link them through their own next pointer, so an object is in one such list at a time.
 * TK_GameObject::filingChanges tells whether an earlier scan still holds. initGame() must supply
 * the lists first.
 */
#include "tavik/platform/camera/TK_ObjectsCamera.h"

#include <algorithm>

#include "physics/Space.h"
#include "runtime/Numbers.h"
#include "tavik/platform/camera/TK_Camera.h"
#include "tavik/platform/core/TK_Game.h"
#include "tavik/platform/data/TK_Bounds.h"
#include "tavik/platform/data/TK_CellBounds.h"
#include "tavik/platform/data/TK_ObjectPointer.h"
#include "tavik/platform/data/TK_ObjectsGrid.h"
#include "tavik/platform/display/TK_Layer.h"
#include "tavik/platform/objects/TK_PhysicObject.h"
#include "tavik/platform/tweener/TK_TweenPool.h"
#include "tavik/platform/tweener/TK_Tweener.h"

namespace tavik {

namespace {
// Null also for a physics object whose physics is switched off, so callers need to test only the
// pointer.
TK_PhysicObject* physicOf(TK_GameObject* object) {
  return object->enablePhysics() ? dynamic_cast<TK_PhysicObject*>(object) : nullptr;
}
}  // namespace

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
  // A scan remembered from before says nothing about the new game's objects.
  lastScan.valid = false;
}

// ---- tests ----

bool TK_ObjectsCamera::objectCenterInBounds(const TK_GameObject* object, const TK_Bounds& r) {
  // All four edges are inclusive, and an object without bounds is never inside.
  const TK_Bounds* b = object->bounds;
  return b && r.left <= b->centerX && b->centerX <= r.right && r.top <= b->centerY && b->centerY <= r.bottom;
}

bool TK_ObjectsCamera::objectCanBeAdded(const TK_GameObject* object, const TK_Bounds& r) {
  const TK_Bounds* b = object->bounds;
  return b && b->left <= r.right && b->right >= r.left && b->top <= r.bottom && b->bottom >= r.top;
}

// Bounds touching the rectangle from outside count as outside here, as inside for adding.
bool TK_ObjectsCamera::objectCanBeRemoved(TK_GameObject* object, const TK_Bounds& r) const {
  if (!object->bounds || !object->hasView()) return false;
  const std::int32_t x = runtime::toInt32(object->x()), y = runtime::toInt32(object->y());
  const bool before = x < r.left || y < r.top;
  const bool after = x > r.right || y > r.bottom;
  if (before == after) return false;
  // Bounds are refreshed only after the cheaper position test has passed, and not for objects with
  // fixed bounds.
  if (!object->staticBounds) object->updateBounds();
  const TK_Bounds& b = *object->bounds;
  // With r.left at 100, an object at x 90 level with the view stays while its right edge is 105
  // and may go once that edge is 100.
  return before ? b.right <= r.left || b.bottom <= r.top : b.left >= r.right || b.top >= r.bottom;
}

void TK_ObjectsCamera::setCellsFromBounds(TK_CellBounds& range, const TK_Bounds& r) const {
  const double w = objectsGrid->cellWidth, h = objectsGrid->cellHeight;
  // Avoids a division by zero; the range 0 to -1 makes the scan loops run no turns.
  if (w <= 0 || h <= 0) {
    range.firstCol = range.firstRow = 0;
    range.lastCol = range.lastRow = -1;
    return;
  }
  // Clamped to the grid: with cells 100 wide and 6 columns, 250 to 899 gives columns 2 to 5. A
  // rectangle past the grid, from 700 on, gives first 7 and last 5, which is an empty range.
  range.firstCol = std::max(runtime::toInt32(r.left / w), 0);
  range.firstRow = std::max(runtime::toInt32(r.top / h), 0);
  range.lastCol = std::min(runtime::toInt32(r.right / w), static_cast<std::int32_t>(objectsGrid->cols) - 1);
  range.lastRow = std::min(runtime::toInt32(r.bottom / h), static_cast<std::int32_t>(objectsGrid->rows) - 1);
}

// ---- steps ----

void TK_ObjectsCamera::updateObjectInGrid(TK_GameObject* object) {
  // The old entries go before the bounds change and the new filing comes last, so the object does
  // not stay filed under its old place.
  object->removePointers();
  object->updateBounds();
  objectsGrid->setObject(object);
}

// The hot flag wins over enableUpdate, so an object with both goes to hotObjects alone.
void TK_ObjectsCamera::activateObject(TK_GameObject* object) {
  if (object->enableTweener) tweener->addPool(object->tweenPool());
  if (object->enableHotUpdate()) {
    hotObjects->addItem(object);
  } else if (object->enableUpdate) {
    dynamicObjects->addItem(object);
  } else {
    staticObjects->addItem(object);
  }
}

void TK_ObjectsCamera::addObjectView(TK_GameObject* object) {
  const bool editor = camera->editorMode;
  object->_isAdded = true;
  // Outside the editor a shown object leaves the grid and later scans no longer meet it. In the
  // editor it stays filed, and the isAdded() test in scanGrid() skips it.
  if (!editor) object->removePointers();
  TK_Layer* layer = object->layer;
  if (layer && layer->objectList && object->layerPointer && !object->layerPointer->inList)
    layer->objectList->addItem(object->layerPointer);
  if (layer) addChild(layer, object->bmdView, object->gpuView);
  if (!editor) activateObject(object);
  // Passing false keeps the object out of physicObjects, which would pull it from the list
  // activateObject() has just chosen.
  if (TK_PhysicObject* physic = physicOf(object); physic && !physic->isActivePhysic()) addObjectPhysic(physic, false);
  object->parent_ = layer;
  object->onViewAdded();
}

void TK_ObjectsCamera::removeObjectView(TK_GameObject* object) {
  object->_isAdded = false;
  object->removePointers();
  // Filed again so that a later scan can bring the object back.
  objectsGrid->setObject(object);
  if (object->layer) removeChild(object->layer, object->bmdView, object->gpuView);
  object->parent_ = nullptr;
  if (object->layerPointer) object->layerPointer->removeFromList();
  if (!camera->editorMode) {
    if (object->enableTweener && object->_tweenPool) tweener->removePool(object->_tweenPool);
    TK_ObjectList* list = object->enableUpdate ? dynamicObjects : staticObjects;
    // The list is compared first because the object may be in another one, or in none.
    if (object->objectList == list) list->removeItem(object);
  }
  // The bodies are not taken out of the space here; checkObjectsPhysicForRemove() decides that
  // once the centre has left physicBounds.
  if (TK_PhysicObject* physic = physicOf(object)) physic->putToSleep();
  object->onViewRemoved();
}

void TK_ObjectsCamera::addObjectPhysic(TK_PhysicObject* object, bool addToList) {
  // Makes the remembered scan stale, so the next pass scans again.
  ++TK_GameObject::filingChanges;
  for (const physics::BodyPtr& body : object->bodies) physicSpace->add(body);
  for (const physics::ConstraintPtr& joint : object->joints) physicSpace->add(joint);
  // onPhysicsAdded() runs only together with this filing; physics that starts along with a view
  // goes without it.
  if (addToList && !object->enableHotUpdate()) {
    physicObjects->addItem(object);
    object->onPhysicsAdded();
  }
  // Set before the children are visited: when A and B are synced to each other, B finds A already
  // active and the recursion ends.
  object->_isActivePhysic = true;
  if (!object->hasChildren) return;
  for (std::size_t i = 0; i < object->syncedChildren.size(); ++i) {
    TK_PhysicObject* child = object->syncedChildren[i];
    if (!child->isDestroyed() && !child->isActivePhysic()) addObjectPhysic(child, addToList);
  }
}

void TK_ObjectsCamera::removeObjectPhysic(TK_PhysicObject* object) {
  if (!object) return;
  ++TK_GameObject::filingChanges;
  // Each body is asked for its own space, so one that is in none is skipped. onPhysicsRemoved()
  // still runs on every call.
  for (const physics::BodyPtr& body : object->bodies)
    if (physics::Space* space = body->space()) space->remove(body);
  for (const physics::ConstraintPtr& joint : object->joints)
    if (physics::Space* space = joint->space()) space->remove(joint);
  if (physicObjects && object->objectList == physicObjects) physicObjects->removeItem(object);
  object->_isActivePhysic = false;
  object->onPhysicsRemoved();
}

// A parent that would hold the physics of the objects it is a synced child of holds its own as
// well: links of switches are synced both ways, so the group stays as long as any member needs it.
void TK_ObjectsCamera::checkChildrenPhysicForRemove(TK_PhysicObject* parent) {
  if (!parent->allowRemoveSyncedChild()) return;
  std::size_t agreeing = 0;
  for (TK_PhysicObject* child : parent->syncedChildren)
    if (child->isDestroyed() || (!objectCenterInBounds(child, *physicBounds) && child->allowRemoveSyncedChild()))
      ++agreeing;
  // All or nothing: with three children and two agreeing, the whole group keeps its physics. A
  // destroyed child counts as agreeing.
  if (agreeing != parent->syncedChildren.size()) return;
  for (std::size_t i = 0; i < parent->syncedChildren.size(); ++i) {
    TK_PhysicObject* child = parent->syncedChildren[i];
    // Hot children keep their physics even when the group gives it up.
    if (child->isActivePhysic() && !child->enableHotUpdate()) removeObjectPhysic(child);
  }
  removeObjectPhysic(parent);
}

// ---- the pass ----

void TK_ObjectsCamera::checkObjectsForRemove(bool redrawStatic) {
  const bool editor = camera->editorMode;
  for (TK_Layer* layer : layers) {
    if ((layer->isStatic && !redrawStatic) || !layer->objectList) continue;
    for (TK_ObjectPointer* p = layer->objectList->firstItem; p;) {
      // Read before removeObjectView(), which unlinks this pointer from the list.
      TK_ObjectPointer* next = p->next;
      TK_GameObject* object = p->object;
      p = next;
      if (!object || object->enableHotUpdate() || !objectCanBeRemoved(object, *bounds)) continue;
      if (object->isAdded()) removeObjectView(object);
      // The view is gone but physics may go on, so the object is filed where the last step of the
      // pass will judge it. isDestroyed() is asked after the removal hook has run.
      if (!editor && !object->isDestroyed() && object->enablePhysics()) physicObjects->addItem(object);
    }
  }
}

// Copies the numbers, since the camera moves the same records in place and comparing pointers
// would show no change.
std::array<std::int32_t, 6> TK_ObjectsCamera::LastScan::key(const TK_Bounds& b) {
  return {b.left, b.right, b.top, b.bottom, b.centerX, b.centerY};
}

bool TK_ObjectsCamera::LastScan::finds(const TK_Bounds& view, const TK_Bounds& physic) const {
  return valid && changes == TK_GameObject::filingChanges && this->view == key(view) && this->physic == key(physic);
}

void TK_ObjectsCamera::checkObjectsForAdd(bool redrawStatic) {
  const bool editor = camera->editorMode;
  // A scan of unchanged rectangles over an unchanged grid would act on nothing.
  if (!redrawStatic && !editor && lastScan.finds(*bounds, *physicBounds)) return;
  const std::uint64_t changesBefore = TK_GameObject::filingChanges;
  scanGrid(redrawStatic, editor);
  // Only a scan that changed nothing is worth remembering. If the count goes from 41 to 43, valid
  // stays false and the next pass scans again.
  lastScan.valid = !redrawStatic && !editor && TK_GameObject::filingChanges == changesBefore;
  lastScan.changes = changesBefore;
  lastScan.view = LastScan::key(*bounds);
  lastScan.physic = LastScan::key(*physicBounds);
}

void TK_ObjectsCamera::scanGrid(bool redrawStatic, bool editor) {
  setCellsFromBounds(*visibleCells, *bounds);
  // Only cells under the physics rectangle are walked; visibleCells just marks which of them may
  // also add views.
  setCellsFromBounds(*cells, *physicBounds);
  for (std::int32_t c = cells->firstCol; c <= cells->lastCol; ++c)
    for (std::int32_t r = cells->firstRow; r <= cells->lastRow; ++r) {
      TK_PointerList* list = objectsGrid->cell(static_cast<std::uint32_t>(c), static_cast<std::uint32_t>(r));
      if (!list) continue;
      const bool visible = visibleCells->cellInBounds(c, r);
      for (TK_ObjectPointer* p = list->firstItem; p;) {
        // Saved first because addObjectView() takes the object's pointers out of the grid.
        TK_ObjectPointer* next = p->next;
        TK_GameObject* object = p->object;
        p = next;
        if (!object || object->isDestroyed()) continue;
        // Physics goes by the centre and the view by any overlap, so an object at the edge can
        // have one without the other. An object met again in another cell is stopped by the
        // isActivePhysic() and isAdded() tests.
        if (!editor && !object->isActivePhysic() && objectCenterInBounds(object, *physicBounds))
          if (TK_PhysicObject* physic = physicOf(object)) addObjectPhysic(physic, true);
        if (visible && object->layer && (!object->layer->isStatic || redrawStatic) && !object->isAdded() &&
            !object->isDestroyed() && objectCanBeAdded(object, *bounds))
          addObjectView(object);
      }
    }
}

void TK_ObjectsCamera::checkObjectsPhysicForRemove() {
  for (TK_GameObject* object = physicObjects->firstItem; object;) {
    // Saved first because the object may leave this list or move to another one below.
    TK_GameObject* next = object->next;
    if (object->isDestroyed() || object->isAdded()) {
      physicObjects->removeItem(object);
    } else if (object->isActivePhysic() && !objectCenterInBounds(object, *physicBounds)) {
      if (auto* physic = dynamic_cast<TK_PhysicObject*>(object)) {
        if (physic->hasChildren) {
          checkChildrenPhysicForRemove(physic);
        } else {
          removeObjectPhysic(physic);
        }
      }
    } else {
      // Compared in whole pixels: a move from 10.2 to 10.9 does not refile the object.
      if (runtime::toInt32(object->x()) != object->lastX || runtime::toInt32(object->y()) != object->lastY)
        updateObjectInGrid(object);
      // An object simulated out of view can move into it while the camera stands still.
      if (objectCanBeAdded(object, *bounds)) addObjectView(object);
    }
    object = next;
  }
}

void TK_ObjectsCamera::pass(bool redrawStatic) {
  // Removal comes first so that the scan sees objects already back in the grid, and the physics
  // step sees those just filed in physicObjects.
  checkObjectsForRemove(redrawStatic);
  checkObjectsForAdd(redrawStatic);
  if (!camera->editorMode) checkObjectsPhysicForRemove();
}

void TK_ObjectsCamera::update(bool redrawStatic) {
  // Null until initGame() has run.
  if (!physicObjects) return;
  pass(redrawStatic);
}

void TK_ObjectsCamera::updateObject(TK_GameObject* object) {
  if (!object || object->isDestroyed() || !hotObjects) return;
  // A hot object is shown wherever it is, with no test against the view.
  if (object->enableHotUpdate()) {
    if (!object->isAdded()) addObjectView(object);
    // The hook run by addObjectView() may have destroyed the object.
    if (object->isDestroyed()) return;
    if (object->objectList != hotObjects) hotObjects->addItem(object);
    TK_TweenPool* pool = object->tweenPool();
    if (!pool->hasTweener()) tweener->addPool(pool);
    if (TK_PhysicObject* physic = physicOf(object)) addObjectPhysic(physic, false);
    return;
  }
  // The object leaves the hot list and its tweener first, so that activateObject() files it afresh
  // by its present flags.
  if (object->objectList == hotObjects) hotObjects->removeItem(object);
  if (object->_tweenPool && object->_tweenPool->tweener() == tweener) tweener->removePool(object->_tweenPool);
  if (object->isAdded()) {
    activateObject(object);
  } else {
    updateObjectInGrid(object);
  }
  // Judges the object's view and physics at once instead of at the next tick; static layers are
  // left out.
  pass(false);
}

void TK_ObjectsCamera::resetObjectList(TK_ObjectList& list) {
  for (TK_GameObject* object = list.firstItem; object;) {
    TK_GameObject* next = object->next;
    object->_isAdded = false;
    object->_isActivePhysic = false;
    if (object->layerPointer) object->layerPointer->removeFromList();
    // Objects shown by addObjectView() have their layer as parent; one attached elsewhere is
    // detached through removeFromParent().
    if (object->parent_ == object->layer) {
      if (object->layer) removeChild(object->layer, object->bmdView, object->gpuView);
      object->parent_ = nullptr;
    } else if (object->parent_) {
      object->removeFromParent();
    }
    // Back in the grid, the object can be found by the next scan.
    updateObjectInGrid(object);
    object->onViewRemoved();
    if (!object->isDestroyed()) {
      if (object->enableTweener && object->_tweenPool) tweener->removePool(object->_tweenPool);
      if (TK_PhysicObject* physic = physicOf(object)) removeObjectPhysic(physic);
    }
    object = next;
  }
  // Empties what is left; objects in physicObjects may already have been unlinked by
  // removeObjectPhysic().
  list.removeAll();
}

// Only takes objects down; the next update() brings them back, those on static layers only when it
// redraws static layers. Hot objects are not touched.
void TK_ObjectsCamera::forcedRedraw() {
  if (!physicObjects) return;
  if (!camera->editorMode) resetObjectList(*physicObjects);
  resetObjectList(*dynamicObjects);
  resetObjectList(*staticObjects);
}

}  // namespace tavik
