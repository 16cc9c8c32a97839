/*
 * Holds the world of one run and controls how objects enter and leave it. setUp builds the map,
 * the objects grid and the camera before registerAssets(), so the game's layers and materials can
 * rely on them. createObject takes an object through its entry steps and records it in entered_.
 * closeLevel uses the grid, the layer lists and that record to destroy the level's objects, while
 * layers and materials stay for the next level.
 */
#include "tavik/platform/core/TK_Core.h"

#include <algorithm>

#include "physics/Space.h"
#include "runtime/Delegate.h"
#include "tavik/platform/camera/TK_Camera.h"
#include "tavik/platform/camera/TK_ObjectsCamera.h"
#include "tavik/platform/constatns/TK_LayerType.h"
#include "tavik/platform/core/TK_Game.h"
#include "tavik/platform/data/TK_CellPoint.h"
#include "tavik/platform/data/TK_MapOptions.h"
#include "tavik/platform/data/TK_ObjectPointer.h"
#include "tavik/platform/data/TK_ObjectsGrid.h"
#include "tavik/platform/display/TK_Layer.h"
#include "tavik/platform/errors/TK_CoreErrors.h"
#include "tavik/platform/map/TK_Map.h"
#include "tavik/platform/map/TK_Material.h"
#include "tavik/platform/map/TK_Room.h"
#include "tavik/platform/objects/TK_PhysicObject.h"
#include "tavik/platform/utils/TK_Definitions.h"

namespace tavik {
namespace {
TK_Core* instance = nullptr;
}

TK_Core* TK_Core::getInstance() { return instance; }

// A throw from a constructor skips the destructor, so the cell, which the initializer list has
// already made, is disposed of by hand. The pointer to the first core stays as it was.
TK_Core::TK_Core() : _currentRoomCell(TK_CellPoint::create(0, 0)) {
  if (instance) {
    _currentRoomCell->dispose();
    TK_CoreErrors::coreClassError();
  }
  instance = this;
}

// closeLevel runs first because it still needs the camera, the grid, the map and the game. The
// last test keeps a core from clearing a pointer that is not its own.
TK_Core::~TK_Core() {
  closeLevel();
  camera.reset();
  objectsGrid.reset();
  map.reset();
  for (auto& layer : ownedLayers_) layer->removeFromParent();
  ownedLayers_.clear();
  _currentRoomCell->dispose();
  if (instance == this) instance = nullptr;
}

void TK_Core::registerClasses(const std::vector<runtime::ClassInfo>& classes) {
  for (const runtime::ClassInfo& c : classes) TK_Definitions::registerDefinition(runtime::ClassRegistry::instance().add(c));
}

TK_Layer* TK_Core::findLayer(std::string_view name) const {
  auto it = layers.find(name);
  return it == layers.end() ? nullptr : it->second;
}

TK_Layer* TK_Core::getLayerByName(std::string_view name) const {
  TK_Layer* layer = findLayer(name);
  if (!layer) TK_CoreErrors::noLayerError();
  return layer;
}

TK_Material* TK_Core::getMaterial(std::uint32_t index) const {
  return index < materials.size() ? materials[index] : nullptr;
}

TK_Layer* TK_Core::createLayer(const std::string& name, const std::string& type, bool useSorting, bool invertSorting,
                               bool isStatic) {
  if (findLayer(name)) TK_CoreErrors::layerExist();
  ownedLayers_.emplace_back(TK_View::construct<TK_Layer>(name, type, useSorting, invertSorting, isStatic));
  TK_Layer* layer = ownedLayers_.back().get();
  // The index is read before the push, so the first layer gets 0 and the index equals the layer's
  // place in layerList.
  layer->index = static_cast<std::uint32_t>(layerList.size());
  layers.emplace(name, layer);
  layerList.push_back(layer);
  return layer;
}

TK_Material* TK_Core::registerMaterial(std::unique_ptr<TK_Material> material, const std::string& layerName) {
  TK_Layer* layer = findLayer(layerName);
  if (!layer || !layer->isMaterial) TK_CoreErrors::noLayerError();
  material->layer = layer;
  material->mapOptions = mapOptions;
  if (mapOptions) material->cellSize = mapOptions->cellSize;
  materials.push_back(material.get());
  ownedMaterials_.push_back(std::move(material));
  return materials.back();
}

void TK_Core::setUp(TK_Game& g, TK_MapOptions& options) {
  game = &g;
  mapOptions = &options;
  options.init();
  if (!options.objectsCellSize) options.objectsCellSize = TK_Size(options.roomWidth, options.roomHeight);
  map = std::make_unique<TK_Map>(options);
  objectsGrid = std::make_unique<TK_ObjectsGrid>(options);
  camera = std::make_unique<TK_Camera>(*this);
  registerAssets();
  for (TK_Layer* layer : layerList)
    if (layer->type() == TK_LayerType::SPRITES || layer->type() == TK_LayerType::OBJECTS) camera->addLayer(layer);
  camera->initGame(g);
  camera->updateLayersView();
}

void TK_Core::setCurrentRoom(TK_Room* room) {
  currentRoom_ = room;
  if (room) _currentRoomCell->setCell(room->col, room->row);
}

void TK_Core::createObject(TK_GameObject* object, TK_Layer* layer, const runtime::Point* position) {
  if (!object) return;
  if (layer) object->setLayer(layer);
  if (position) object->setPosition(position->x, position->y);
  object->enterWorld(*this);
  TK_ObjectsCamera* objectsCamera = camera ? camera->objectsCamera.get() : nullptr;
  if (objectsCamera && object->onUpdate)
    object->onUpdate->add(runtime::delegate<&TK_ObjectsCamera::updateObject>(objectsCamera));
  if (auto* physic = dynamic_cast<TK_PhysicObject*>(object))
    physic->createPhysic(game ? game->physicSpace().groundBody() : physics::BodyPtr());
  object->onObjectCreated();
  // onObjectCreated() may have destroyed the object; going on would record and file a dead object.
  if (object->isDestroyed()) return;
  rememberEntered(object);
  if (object->enableHotUpdate()) {
    if (objectsCamera) objectsCamera->updateObject(object);
  } else if (objectsGrid && object->bounds) {
    object->updateBounds();
    objectsGrid->setObject(object);
  }
  if (game && !object->isDestroyed()) game->onObjectEntered(object);
}

// Keeps the record from growing with every short-lived object of a level. Dead entries are dropped
// only when the size reaches the threshold, which then becomes twice the number of survivors but
// at least 64: 50 survivors give 100, 10 give 64. This spreads the cost of the scan over many
// additions.
void TK_Core::rememberEntered(TK_GameObject* object) {
  if (entered_.size() >= enteredPruneAt_) {
    std::erase_if(entered_, [](const Entered& e) {
      // A pooled object can come back for a new life under the same pointer; the generation tells
      // an entry of the old life from one of the new.
      return e.object->generation() != e.generation || e.object->isDestroyed();
    });
    enteredPruneAt_ = std::max<std::size_t>(64, entered_.size() * 2);
  }
  entered_.push_back({object, object->generation()});
}

void TK_Core::destroyLayerObjects() {
  for (TK_Layer* layer : layerList) {
    if (!layer->objectList) continue;
    // Takes the first pointer again each time instead of walking the list, because destroying an
    // object may unlink its pointers. If p is still first, it is disposed of here, or the loop
    // would not move on.
    while (TK_ObjectPointer* p = layer->objectList->firstItem) {
      TK_GameObject* object = p->object;
      if (object && !object->isDestroyed()) object->destructor();
      if (layer->objectList->firstItem == p) p->dispose();
    }
  }
}

bool TK_Core::levelOpen() const {
  if (map && !map->rooms.empty()) return true;
  if (objectsGrid && !objectsGrid->getAllObjects().empty()) return true;
  return game && (game->hotObjects.firstItem || game->dynamicObjects.firstItem || game->staticObjects.firstItem ||
                  game->physicObjects.firstItem);
}

// Objects are destroyed before the map and the physics space are cleared, so their destructors
// still find both as the level left them.
void TK_Core::closeLevel() {
  if (game) game->tweener.clear();
  if (objectsGrid) objectsGrid->clear();
  if (game) {
    game->hotObjects.clear();
    game->dynamicObjects.clear();
    game->staticObjects.clear();
    game->physicObjects.clear();
  }
  destroyLayerObjects();
  // Objects filed nowhere any more (out of the map, out of view and physics) are still the level's.
  std::vector<Entered> entered;
  // Swapped out first, so that a destructor which puts an object into the world adds to the fresh
  // entered_ and does not invalidate this loop.
  entered.swap(entered_);
  for (const Entered& e : entered)
    if (e.object->generation() == e.generation && !e.object->isDestroyed()) e.object->destructor();
  enteredPruneAt_ = 64;
  if (camera) camera->clear();
  if (map) map->clear();
  if (game) game->physicSpace().clear();
  levelSettings = TK_LevelSettings();
  currentRoom_ = nullptr;
  _currentRoomCell->setCell(0, 0);
}

}  // namespace tavik
