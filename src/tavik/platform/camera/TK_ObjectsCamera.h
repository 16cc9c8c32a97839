#pragma once
#include <array>
#include <cstdint>

#include "tavik/platform/camera/TK_CameraEngine.h"
#include "tavik/platform/data/TK_ObjectList.h"

namespace tavik {

class TK_Bounds;
class TK_CellBounds;
class TK_GameObject;
class TK_ObjectsGrid;
class TK_PhysicObject;
class TK_Tweener;

// Streams the level objects: shows an object's view while its bounds touch the view rectangle,
// gives it its bodies while the centre of its bounds lies in the physics rectangle, files hidden
// objects in the objects grid and sorts shown ones into the game's four object lists (hot
// objects are always shown with physics, never streamed). Rectangles are integer px with
// inclusive edges. Owned and driven by the camera, once per tick after the rectangles moved;
// updateObject follows an object's hot-update flag (the core connects it to onUpdate). Every walk
// takes the next element before acting, so the current object may leave its list or be
// destroyed by a hook (onViewRemoved may destroy its own object). A pass allocates nothing.
// In editor mode the four lists, tween pools and the physics rectangle are left alone.
class TK_ObjectsCamera : public TK_CameraEngine {
 public:
  TK_ObjectsCamera(TK_Camera& camera, TK_ObjectsGrid& objectsGrid);
  ~TK_ObjectsCamera() override;

  // The base's, then the game's tweener and its four lists.
  void initGame(TK_Game& game) override;
  // Does nothing: the grid and the lists belong to the core and the game.
  void clear() override {}
  // One streaming pass: hiding, entering, watching. `redrawStatic` lets the objects of static
  // layers be hidden and shown by the first two phases.
  void update(bool redrawStatic);
  // After the object's hot-update flag was written: on shows it at once with physics on the hot
  // list; off gives it back to the lists or the grid and runs one pass.
  void updateObject(TK_GameObject* object);
  // Every object of the physics, dynamic and static lists off screen, out of physics, filed by
  // its refreshed bounds and in no list; the hot ones stay.
  void forcedRedraw();
  // Bodies and constraints out of the space; the object leaves the physics list and gets
  // onPhysicsRemoved. Synced children are not touched. Legal during a physics callback.
  void removeObjectPhysic(TK_PhysicObject* object);

 private:
  void addObjectView(TK_GameObject* object);
  void removeObjectView(TK_GameObject* object);
  void activateObject(TK_GameObject* object);
  void addObjectPhysic(TK_PhysicObject* object, bool addToList);
  void checkChildrenPhysicForRemove(TK_PhysicObject* parent);
  bool objectCanBeRemoved(TK_GameObject* object, const TK_Bounds& rectangle) const;
  static bool objectCanBeAdded(const TK_GameObject* object, const TK_Bounds& rectangle);
  static bool objectCenterInBounds(const TK_GameObject* object, const TK_Bounds& rectangle);
  void setCellsFromBounds(TK_CellBounds& range, const TK_Bounds& rectangle) const;
  void updateObjectInGrid(TK_GameObject* object);
  void resetObjectList(TK_ObjectList& list);
  void checkObjectsForRemove(bool redrawStatic);
  void checkObjectsForAdd(bool redrawStatic);
  void scanGrid(bool redrawStatic, bool editor);
  void checkObjectsPhysicForRemove();
  void pass(bool redrawStatic);

  TK_ObjectsGrid* objectsGrid;
  TK_CellBounds* cells;
  TK_CellBounds* visibleCells;
  TK_Tweener* tweener = nullptr;
  TK_ObjectList* dynamicObjects = nullptr;
  TK_ObjectList* staticObjects = nullptr;
  TK_ObjectList* hotObjects = nullptr;
  TK_ObjectList* physicObjects = nullptr;
  // The last grid scan that changed nothing: its rectangles and the filing count it saw.
  struct LastScan {
    bool valid = false;
    std::uint64_t changes = 0;
    std::array<std::int32_t, 6> view{}, physic{};
    // What of a rectangle the scan reads.
    static std::array<std::int32_t, 6> key(const TK_Bounds& b);
    bool finds(const TK_Bounds& view, const TK_Bounds& physic) const;
  } lastScan;
};

}  // namespace tavik
