#pragma once
#include "tavik/platform/camera/TK_CameraEngine.h"
#include "tavik/platform/data/TK_ObjectList.h"

namespace tavik {

class TK_CellBounds;
class TK_GameObject;
class TK_ObjectsGrid;
class TK_PhysicObject;
class TK_Tweener;

// Streams the level objects: shows their views while their bounds touch the view rectangle,
// gives them physics while their centre lies in the physics rectangle, files hidden objects in
// the objects grid and sorts the shown ones into the game's four object lists. Owned and driven
// by the camera, once per tick after the rectangles moved; updateObject follows an object's
// hot-update flag (connected to its onUpdate by the core). Every walk takes the next element
// before acting, so the current object may leave its list or be destroyed.
// Stand-in until the streaming is built: only hot objects are handled (shown at once with
// active physics on the hot list, and given back to the grid when the flag is cleared);
// update() and forcedRedraw() stream nothing yet.
class TK_ObjectsCamera : public TK_CameraEngine {
 public:
  TK_ObjectsCamera(TK_Camera& camera, TK_ObjectsGrid& objectsGrid);
  ~TK_ObjectsCamera() override;

  // The base's, then the game's tweener and its four lists.
  void initGame(TK_Game& game) override;
  // Does nothing.
  void clear() override {}
  // One streaming pass; `redrawStatic` lets objects of static layers take part.
  void update(bool redrawStatic);
  // After the object's hot-update flag was written.
  void updateObject(TK_GameObject* object);
  // Every streamed object off screen and out of physics (the hot ones stay).
  void forcedRedraw();
  // Bodies and constraints out of the space; the object leaves the physics list.
  void removeObjectPhysic(TK_PhysicObject* object);

 private:
  void addObjectView(TK_GameObject* object);
  void activateObject(TK_GameObject* object);
  void addObjectPhysic(TK_PhysicObject* object, bool addToList);
  void updateObjectInGrid(TK_GameObject* object);

  TK_ObjectsGrid* objectsGrid;
  TK_CellBounds* cells;
  TK_CellBounds* visibleCells;
  TK_Tweener* tweener = nullptr;
  TK_ObjectList* dynamicObjects = nullptr;
  TK_ObjectList* staticObjects = nullptr;
  TK_ObjectList* hotObjects = nullptr;
  TK_ObjectList* physicObjects = nullptr;
};

}  // namespace tavik
