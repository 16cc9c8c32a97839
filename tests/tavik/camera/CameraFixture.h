/*
 * Gives the camera tests a prepared world, short accessors to its cameras and ways to collect what
 * a loaded level holds. Set-up adds the physics rectangle to the base world, and a test then opens
 * a level before it looks up tiles or objects. The collecting helpers return borrowed pointers in
 * a fresh vector, a snapshot that later streaming or removal does not update.
 */
#pragma once
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tavik/WorldFixture.h"
#include "tavik/platform/camera/TK_Camera.h"
#include "tavik/platform/camera/TK_CameraView.h"
#include "tavik/platform/camera/TK_ObjectsCamera.h"
#include "tavik/platform/camera/TK_TilesCamera.h"
#include "tavik/platform/data/TK_Bounds.h"
#include "tavik/platform/data/TK_CellBounds.h"
#include "tavik/platform/data/TK_ObjectPointer.h"
#include "tavik/platform/data/TK_ObjectsGrid.h"
#include "tavik/platform/display/TK_Layer.h"
#include "tavik/platform/map/TK_Map.h"
#include "tavik/platform/map/TK_Room.h"
#include "tavik/platform/map/TK_Tile.h"
#include "tavik/platform/map/TK_TileBody.h"

// The world of the test core with the three-room fixture level, for the cameras' tests. The
// options are the game's with the physics view of the game's settings (800 x 525 at (-50, -18)).
namespace camera_test {

using namespace world_test;

// A file that cannot be opened yields an empty string.
inline std::string readLevel(const std::string& name) {
  std::ifstream in(std::string(RQ_FIXTURES_DIR) + "/levels/" + name);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class CameraTest : public WorldTest {
 protected:
  // composing and cameraMode are read when this runs, so a changed value has to be in place
  // earlier.
  std::unique_ptr<TK_MapOptions> mapOptions() override {
    auto o = gameMapOptions();
    o->tilesComposing = composing;
    o->cameraMode = cameraMode;
    return o;
  }
  void SetUp() override {
    WorldTest::SetUp();
    // Base set-up comes first because camera() dereferences core->camera. The right edge is -50 +
    // 800 = 750 and the bottom -18 + 525 = 507.
    camera().physicRect = runtime::Rectangle{-50, -18, 800, 525};
  }
  void open(const std::string& name = "three_rooms.xml") { game->openDocument(readLevel(name), name); }

  TK_Camera& camera() { return *core->camera; }
  TK_TilesCamera& tiles() { return *camera().tilesCamera; }
  TK_ObjectsCamera& objects() { return *camera().objectsCamera; }

  // Every tile of the map.
  std::vector<TK_Tile*> allTiles() const {
    std::vector<TK_Tile*> out;
    for (const auto& column : core->map->rooms)
      for (TK_Room* room : column)
        if (room)
          for (const auto& cells : room->tiles)
            for (const auto& stack : cells) out.insert(out.end(), stack.begin(), stack.end());
    return out;
  }
  // The level's objects: filed in the grid or shown in a layer.
  std::vector<TK_GameObject*> levelObjects() const {
    // In editor mode an object can be both filed and shown, so layer entries already taken from
    // the grid are skipped.
    std::vector<TK_GameObject*> all = core->objectsGrid->getAllObjects();
    for (TK_Layer* layer : core->layerList)
      if (layer->objectList)
        for (TK_ObjectPointer* p = layer->objectList->firstItem; p; p = p->next)
          if (std::find(all.begin(), all.end(), p->object) == all.end()) all.push_back(p->object);
    return all;
  }
  // The first match wins. A missing name records a failure without ending the test, so callers
  // check for null.
  TK_GameObject* object(const std::string& name) const {
    for (TK_GameObject* o : levelObjects())
      if (o->name() == name) return o;
    ADD_FAILURE() << "no object " << name;
    return nullptr;
  }
  // Only bitmap parents are compared: a view without a bmdView is never in view here.
  static bool inView(const TK_View* view, const TK_Layer* layer) {
    return view && view->bmdView && layer && view->bmdView->parent() == layer->bmdContainer.get();
  }

  std::int32_t composing = TK_TilesComposing::BY_ROOMS;
  std::int32_t cameraMode = TK_CameraMode::ROOM_BY_ROOM;
};

}  // namespace camera_test
