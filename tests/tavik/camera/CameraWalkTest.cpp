#include <cmath>
#include <map>

#include "tavik/camera/CameraFixture.h"

namespace camera_test {
namespace {

// The camera walks across the three rooms and back, 35 px a tick. After every tick: the tiles of
// the add range are shown and none outside the keep range is; exactly the tile bodies of the
// rooms of the room range are in the space; an object has its bodies in the space while its
// centre lies in the physics rectangle, which stays over those rooms; an object out of physics
// does not move and comes back where it was; no box falls through the floor.
TEST_F(CameraTest, AWalkAcrossThreeRoomsStreamsTilesBodiesAndObjects) {
  open();
  physics::Space& space = game->physicSpace();
  std::vector<TK_PhysicObject*> boxes;
  for (const char* name : {"box0", "box1", "box2"}) boxes.push_back(dynamic_cast<TK_PhysicObject*>(object(name)));
  for (TK_PhysicObject* box : boxes) ASSERT_NE(box, nullptr);
  for (int i = 0; i < 45; ++i) game->tick();  // box0 settles on the floor

  std::vector<double> xs;
  for (int x = 0; x <= 1400; x += 35) xs.push_back(x);
  for (int x = 1400; x >= 0; x -= 35) xs.push_back(x);

  std::map<TK_PhysicObject*, runtime::Point> asleep;
  int sleeps = 0, wakes = 0;
  for (double x : xs) {
    SCOPED_TRACE("camera at " + std::to_string(static_cast<int>(x)));
    camera().moveTo(x, 0);
    game->tick();

    const TK_CellBounds& cells = tiles().cellRange();
    for (TK_Tile* t : allTiles()) {
      const std::int64_t c = t->globalCol, r = t->globalRow;
      const bool addRange = cells.firstCol <= c && c < cells.lastCol && cells.firstRow <= r && r < cells.lastRow;
      const bool keepRange = cells.firstCol <= c && c <= cells.lastCol && cells.firstRow <= r && r <= cells.lastRow;
      if (addRange) {
        EXPECT_TRUE(t->isAdded) << t->toString() << " at " << c;
      }
      if (!keepRange) {
        EXPECT_FALSE(t->isAdded) << t->toString() << " at " << c;
      }
      EXPECT_EQ(t->isAdded, t->bmdView && t->bmdView->parent() == t->material->layer->bmdContainer.get());
    }

    const TK_CellBounds& rooms = tiles().roomRange();
    for (TK_Tile* t : allTiles()) {
      if (!t->hasBody) continue;
      const std::int64_t rc = t->room->col, rr = t->room->row;
      const bool loaded = rooms.firstCol <= rc && rc <= rooms.lastCol && rooms.firstRow <= rr && rr <= rooms.lastRow;
      EXPECT_EQ(t->body->body->inSpace(), loaded) << t->toString() << " in " << t->room->toString();
      EXPECT_EQ(t->body->isAdded, loaded);
    }

    const TK_Bounds& physicBounds = *camera().physicBounds;
    EXPECT_GE(physicBounds.left, rooms.firstCol * 700);
    EXPECT_LT(physicBounds.right, (rooms.lastCol + 1) * 700);
    for (TK_PhysicObject* box : boxes) {
      const TK_Bounds& b = *box->bounds;
      const bool centreIn = physicBounds.left <= b.centerX && b.centerX <= physicBounds.right &&
                            physicBounds.top <= b.centerY && b.centerY <= physicBounds.bottom;
      EXPECT_EQ(box->isActivePhysic(), centreIn) << box->name();
      EXPECT_EQ(box->bodies.front()->inSpace(), box->isActivePhysic()) << box->name();
      const TK_Bounds& view = *camera().bounds;
      const bool overlaps = b.left < view.right && b.right > view.left && b.top < view.bottom && b.bottom > view.top;
      EXPECT_EQ(box->isAdded(), overlaps) << box->name();
      EXPECT_EQ(inView(box, box->layer), box->isAdded()) << box->name();
      EXPECT_LT(box->y(), 420) << box->name() << " fell through the floor";

      runtime::Point at{box->x(), box->y()};
      auto slept = asleep.find(box);
      if (!box->isActivePhysic()) {
        if (slept == asleep.end()) {
          asleep.emplace(box, at);
          ++sleeps;
        } else {
          EXPECT_EQ(slept->second, at) << box->name() << " moved while out of physics";
        }
      } else if (slept != asleep.end()) {
        EXPECT_EQ(slept->second, at) << box->name() << " came back elsewhere";
        asleep.erase(slept);
        ++wakes;
      }
    }
  }
  EXPECT_GE(sleeps, 4);
  EXPECT_GE(wakes, 4);
  for (int i = 0; i < 45; ++i) game->tick();
  EXPECT_NEAR(boxes[0]->y(), 400, 1);
  EXPECT_NEAR(boxes[1]->y(), 400, 1);  // fell its 10 px on its floor when it first had physics
  EXPECT_NEAR(boxes[2]->y(), 400, 1);
  EXPECT_GT(space.bodies().size(), 1u);
}

}  // namespace
}  // namespace camera_test
