#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/ClassRegistry.h"
#include "runtime/Point.h"
#include "tavik/platform/core/TK_LevelSettings.h"
#include "tavik/platform/display/TK_Layer.h"

namespace tavik {

class TK_Camera;
class TK_CellPoint;
class TK_Game;
class TK_GameObject;
class TK_Layer;
class TK_Map;
class TK_MapOptions;
class TK_Material;
class TK_ObjectsGrid;
class TK_Room;

// The one world core of a run: layers, materials, map, objects grid, camera, level settings and
// current room, and the entry of every object into the world (createObject). Set up once by the
// game's create(), which owns it; a game subclasses it and makes its layers, materials and
// classes in registerAssets(). Constructing a second core while one lives throws
// "CORE_ERROR: Core class error.".
class TK_Core {
 public:
  // The living core, or null.
  static TK_Core* getInstance();

  TK_Core();
  virtual ~TK_Core();
  TK_Core(const TK_Core&) = delete;
  TK_Core& operator=(const TK_Core&) = delete;

  // Runs once, after the map exists and before the first level.
  virtual void registerAssets() {}
  // With the class registry (runtime) and TK_Definitions.
  void registerClasses(const std::vector<runtime::ClassInfo>& classes);
  // "CORE_ERROR: There is no registered layer with this name." for an unknown name.
  TK_Layer* getLayerByName(std::string_view name) const;
  // The layer, or null.
  TK_Layer* findLayer(std::string_view name) const;
  // The material registered `index`-th (0 first), or null.
  TK_Material* getMaterial(std::uint32_t index) const;

  // Puts an object taken from its pool into the world, in this order: the layer (when given;
  // its views are made at the first one), the position (when given, as setPosition does), the
  // object's enterWorld with this core, its onUpdate to the objects camera, createPhysic with the world's ground body (physics objects),
  // onObjectCreated() (which may create further objects; each inner call completes first), then
  // hot objects are shown with active physics and the others filed in the objects grid with
  // fresh bounds, and last the game's onObjectEntered. An object destroyed by its own
  // onObjectCreated is left alone.
  void createObject(TK_GameObject* object, TK_Layer* layer = nullptr, const runtime::Point* position = nullptr);

  // The room at the current room cell (the loader sets the cell, the camera follows).
  TK_Room* currentRoom() const { return currentRoom_; }

  // name to layer, and the materials in registration order (the index of a material).
  std::map<std::string, TK_Layer*, std::less<>> layers;
  std::vector<TK_Material*> materials;
  std::unique_ptr<TK_Map> map;
  TK_MapOptions* mapOptions = nullptr;
  std::unique_ptr<TK_ObjectsGrid> objectsGrid;
  std::unique_ptr<TK_Camera> camera;
  TK_LevelSettings levelSettings;

  // engine-internal
  TK_CellPoint* _currentRoomCell;
  std::vector<TK_Layer*> layerList;  // in creation order: the drawing order, lowest first
  TK_Game* game = nullptr;
  // Once, from the game's create: options init, map, objects grid, camera, registerAssets(),
  // the object layers to the objects camera, the engines' initGame and the layers on the view.
  void setUp(TK_Game& game, TK_MapOptions& mapOptions);
  void setCurrentRoom(TK_Room* room);
  // Closes the open level: the game tweener's tweens and timeouts dropped, every level object
  // destroyed (grid, object lists, layers, and any that the world no longer files anywhere, such
  // as one that left the map), the engines and the view cleared, the map cleared,
  // the physics space cleared (its ground body stays; the next level steps in it as in a new
  // space), the level settings and the current room forgotten. Legal with no level open.
  void closeLevel();
  // The map holds rooms or the world holds objects.
  bool levelOpen() const;

 protected:
  // A layer with exactly these arguments, filed under its name; "CORE_ERROR: The layer with
  // this name is already exist." for a name in use. The order of creation is the drawing order.
  TK_Layer* createLayer(const std::string& name, const std::string& type, bool useSorting = false,
                        bool invertSorting = false, bool isStatic = false);
  // Appends the material (owned by the core from now on), sets its layer (the "material" layer
  // of that name: "CORE_ERROR: There is no registered layer with this name." otherwise) and its
  // map options. Several materials may share a layer.
  TK_Material* registerMaterial(std::unique_ptr<TK_Material> material, const std::string& layerName);

 private:
  void destroyLayerObjects();

  // Every object put into the world since the level opened, with the life it was put in with.
  struct Entered {
    TK_GameObject* object;
    std::uint32_t generation;
  };
  void rememberEntered(TK_GameObject* object);
  std::vector<Entered> entered_;
  std::size_t enteredPruneAt_ = 64;

  TK_Room* currentRoom_ = nullptr;
  std::vector<ViewPtr<TK_Layer>> ownedLayers_;
  std::vector<std::unique_ptr<TK_Material>> ownedMaterials_;
};

}  // namespace tavik
