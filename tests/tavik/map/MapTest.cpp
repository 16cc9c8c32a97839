/*
 * Exercises the map with its rooms, tiles, views and tile bodies on a small grid. Tests add rooms,
 * let the materials of the shared core create tiles, and call createMapPhysic() where bodies
 * matter. Rooms, tiles, views and body wrappers go back to pools when released, so release and
 * reuse are observed through pool lengths, equal pointers and reset fields. The pools are static,
 * which is why lengths are compared with a value read just before instead of a fixed number.
 */
#include "tavik/WorldFixture.h"
#include "physics/Shape.h"
#include "runtime/Errors.h"
#include "tavik/platform/camera/TK_Camera.h"
#include "tavik/platform/camera/TK_CameraView.h"
#include "tavik/platform/constatns/TK_TilesComposing.h"
#include "tavik/platform/data/TK_Bounds.h"
#include "tavik/platform/display/views/TK_SpriteView.h"
#include "tavik/platform/map/TK_Map.h"
#include "tavik/platform/map/TK_Room.h"
#include "tavik/platform/map/TK_Tile.h"
#include "tavik/platform/map/TK_TileBody.h"
#include "tavik/platform/map/views/TK_BmdCompoundTileView.h"
#include "tavik/platform/map/views/TK_BmdTileView.h"
#include "tavik/platform/objects/BodyUserData.h"

namespace world_test {
namespace {

class MapTest : public WorldTest {
 protected:
  // map() reads core->map, which this class does not set itself, so the base set-up has to run
  // first. The grid starts with 3 columns and 2 rows of empty slots.
  void SetUp() override {
    WorldTest::SetUp();
    map().create(3, 2);
  }
  TK_Map& map() { return *core->map; }
};

TEST_F(MapTest, LookupsOutsideTheGridOrOnEmptySlotsGiveNull) {
  TK_Room* room = map().addRoom(2, 1);
  EXPECT_EQ(map().getRoom(2, 1), room);
  EXPECT_EQ(map().getRoom(-1, 0), nullptr);
  EXPECT_EQ(map().getRoom(3, 0), nullptr);
  EXPECT_EQ(map().getRoom(0, 0), nullptr);
  EXPECT_TRUE(map().existRoomCell(2, 1));
  EXPECT_FALSE(map().existRoomCell(3, 1));
  // Cell (0, 1) lies inside the grid but holds no room, while column 3 above is outside it.
  EXPECT_FALSE(map().existRoom(0, 1));
  // Column 2 times 10 cells of 70 px is 1400, and row 1 times 7 cells of 70 px is 490.
  EXPECT_EQ(room->x, 1400);
  EXPECT_EQ(room->y, 490);
  EXPECT_EQ(room->cols(), 10u);
  EXPECT_EQ(room->rows(), 7u);
  EXPECT_FALSE(room->created);
  EXPECT_FALSE(room->hasBackground);
}

TEST_F(MapTest, AddingARoomOutsideTheGridOrOnAnOccupiedSlotFailsAndKeepsTheFirst) {
  TK_Room* first = map().addRoom(0, 0);
  // An occupied slot, then a column equal to the column count, then a row equal to the row count:
  // both upper bounds are exclusive.
  for (auto cell : {std::pair{0u, 0u}, std::pair{3u, 0u}, std::pair{0u, 2u}}) {
    try {
      map().addRoom(cell.first, cell.second);
      ADD_FAILURE() << "no error";
    } catch (const std::exception& e) {
      EXPECT_STREQ(e.what(), "CORE_ERROR: blah");
    }
  }
  EXPECT_EQ(map().getRoom(0, 0), first);
}

TEST_F(MapTest, RoomsAreNamedByTheirCellUntilANameIsWritten) {
  TK_Room* room = map().addRoom(2, 1);
  EXPECT_EQ(room->name(), "room_2_1");
  EXPECT_EQ(room->id(), "2:1");
  room->setName("cave");
  EXPECT_EQ(room->name(), "cave");
  // toString() goes on using the cell after a name is written, so it cannot stand in for name().
  EXPECT_EQ(room->toString(), "room_2_1");

  TK_Room* other = map().addRoom(1, 1);
  room->setSelected(true);
  other->setSelected(true);
  EXPECT_TRUE(room->selected() && other->selected());  // outside editor mode: plain flags
  room->editorMode = other->editorMode = true;
  // Both flags are already true here, so the setter must not return early on an unchanged value:
  // selectedRoom would never be recorded. Selecting the second room then clears the flag of the
  // first.
  room->setSelected(true);
  other->setSelected(true);
  EXPECT_FALSE(room->selected());
  EXPECT_EQ(TK_Room::selectedRoom, other);
  // Deselecting the current room also empties the static pointer, which would otherwise still name
  // a room that is no longer selected.
  other->setSelected(false);
  EXPECT_EQ(TK_Room::selectedRoom, nullptr);
}

TEST_F(MapTest, BackgroundsAreMadeFromTheirClassAndNoneDropsThem) {
  TK_Room* room = map().addRoom(1, 0);
  room->setBackgroundName(std::string("Background_1"));
  ASSERT_TRUE(room->view);
  EXPECT_TRUE(room->hasBackground);
  // This name yields the general sprite view, while TestBackground below yields an object of its
  // own class.
  EXPECT_NE(dynamic_cast<TK_SpriteView*>(room->view), nullptr);
  EXPECT_EQ(room->view->x(), 700);
  room->setBackgroundName(std::string("TestBackground"));
  EXPECT_NE(dynamic_cast<TestBackground*>(room->view), nullptr);
  // No value means "apply the stored name", which differs from the name "None" further down: that
  // one drops the view.
  room->setBackgroundName(std::nullopt);  // the stored name again
  EXPECT_EQ(room->backgroundName(), "TestBackground");
  EXPECT_NE(dynamic_cast<TestBackground*>(room->view), nullptr);
  room->setBackgroundName(std::string("None"));
  EXPECT_EQ(room->view, nullptr);
  EXPECT_FALSE(room->hasBackground);
  EXPECT_THROW(room->setBackgroundName(std::string("Nope")), runtime::ArgumentError);
  EXPECT_TRUE(room->hasBackground);  // set before the registry failed
}

TEST_F(MapTest, EveryTileWithPhysicsGetsItsOwnBodyWithoutComposing) {
  TK_Room* room = map().addRoom(0, 0);
  TK_Tile* ground = core->ground->createTile(room, 2, 3, TK_TileShape::RC1, 0);
  TK_Tile* grass = core->grass->createTile(room, 2, 3, TK_TileShape::TR1, 0);
  TK_Tile* decor = core->decor->createTile(room, 4, 3, TK_TileShape::RC1, 0);
  // Ground has physics, but the NUL shape still gets no body. The decor tile fails for the other
  // reason, its material.
  TK_Tile* none = core->ground->createTile(room, 5, 3, TK_TileShape::NUL, 0);
  map().createMapPhysic();

  EXPECT_TRUE(room->created);
  ASSERT_TRUE(ground->hasBody && grass->hasBody);
  EXPECT_FALSE(decor->hasBody);
  EXPECT_FALSE(none->hasBody);
  physics::Body& a = *ground->body->body;
  physics::Body& b = *grass->body->body;
  // Column 2 and row 3 times 70 px. The grass tile shares the cell, so its separate body has the
  // same position and only the vertex count tells the two shapes apart.
  EXPECT_EQ(a.position(), (physics::Vec2{140, 210}));
  EXPECT_EQ(b.position(), a.position());
  EXPECT_TRUE(body_data::isGround(a));
  EXPECT_EQ(a.type(), physics::BodyType::Static);
  EXPECT_EQ(a.shapes()[0]->vertices().size(), 4u);
  EXPECT_EQ(b.shapes()[0]->vertices().size(), 3u);
  EXPECT_FALSE(a.inSpace());  // the tiles camera adds them
  // Both tiles in this cell have bodies; the lower one in the stack is returned.
  EXPECT_EQ(room->getTileWithPhysic(2, 3), ground);
  EXPECT_EQ(room->getTileWithPhysic(-1, 3), nullptr);
  EXPECT_EQ(room->getTileByLayer(2, 3, core->findLayer("Ground")), ground);

  // Rebuilding releases the old bodies first.
  std::int32_t firstId = ground->body->id;
  // The id is copied as a number beforehand because a released wrapper can come back from the pool
  // at the same address; only a higher id proves that the body was rebuilt.
  map().createRoomPhysic(room);
  EXPECT_GT(ground->body->id, firstId);
}

TEST_F(MapTest, TileBodyIdsCountOnAcrossLevelsAndAReleasedWrapperHasIdZero) {
  TK_Room* room = map().addRoom(0, 0);
  core->ground->createTile(room, 0, 0, TK_TileShape::RC1, 0);
  map().createMapPhysic();
  // The raw pointer is read again after clear(): a released wrapper stays in its pool with its
  // fields reset, so id 0 marks one that is not in use.
  TK_TileBody* wrapper = room->stack(0, 0)->front()->body;
  std::int32_t id = wrapper->id;
  map().clear();
  EXPECT_EQ(wrapper->id, 0);
  EXPECT_TRUE(wrapper->disposed);
  wrapper->dispose();  // a second release does nothing
  map().create(1, 1);
  TK_Room* again = map().addRoom(0, 0);
  core->ground->createTile(again, 0, 0, TK_TileShape::RC1, 0);
  map().createMapPhysic();
  // Clearing the map does not restart the counter, and exactly one wrapper was made since, hence
  // one more than before.
  EXPECT_EQ(again->stack(0, 0)->front()->body->id, id + 1);
}

TEST_F(MapTest, TheTilesOfAComposedPolygonShareOneWrapperReleasedOnce) {
  TK_Room* room = map().addRoom(0, 0);
  TK_Tile* left = core->ground->createTile(room, 0, 0, TK_TileShape::RC1, 0);
  TK_Tile* right = core->ground->createTile(room, 1, 0, TK_TileShape::RC1, 0);
  physics::BodyPtr body = physics::Body::create(physics::BodyType::Static);
  // A box two cells wide and centred on (70, 35) spans x 0 to 140 and y 0 to 70, covering both
  // tiles. The links a composed polygon needs are then set by hand.
  body->addBox(140, 70, {70, 35});
  TK_TileBody* shared = TK_TileBody::create(body);
  shared->tiles = {left, right};
  // The body points at the wrapper's own tile list, so the release has to clear this pointer
  // before the wrapper serves another body.
  body->userData().extra = &shared->tiles;
  for (TK_Tile* t : {left, right}) {
    t->body = shared;
    t->hasBody = true;
  }
  game->physicSpace().add(body);
  ASSERT_EQ(body_data::tiles(*body)->size(), 2u);

  // Removing one tile releases the body for the whole polygon, although the other tile is still in
  // the room.
  left->remove();
  EXPECT_FALSE(body->inSpace());
  EXPECT_EQ(body->userData().extra, nullptr);
  EXPECT_EQ(right->body, nullptr);  // it only forgets the wrapper
  // hasBody can therefore be true while body is null, so code that follows the pointer has to test
  // both.
  EXPECT_TRUE(right->hasBody);
  TK_TileBody* reused = TK_TileBody::create(physics::Body::create(physics::BodyType::Static));
  EXPECT_EQ(reused, shared);
  // The wrapper now belongs to another body. Had the right tile kept its pointer, removing it
  // would release that body too.
  right->remove();
  EXPECT_FALSE(reused->disposed);
  reused->dispose();
}

TEST_F(MapTest, ClearingTheMapReturnsRoomsTilesAndViewsToTheirPools) {
  TK_Room* room = map().addRoom(0, 0);
  room->setBackgroundName(std::string("Background_1"));
  TK_Tile* tile = core->ground->createTile(room, 0, 0, TK_TileShape::RC1, 0);
  std::size_t rooms = TK_Room::poolLength();
  std::size_t tiles = TK_Tile::poolLength();
  std::size_t views = TK_BmdTileView::poolLength();
  std::size_t sprites = TK_SpriteView::poolLength();
  map().clear();
  EXPECT_EQ(TK_Room::poolLength(), rooms + 1);
  EXPECT_EQ(TK_Tile::poolLength(), tiles + 1);
  EXPECT_EQ(TK_BmdTileView::poolLength(), views + 1);
  EXPECT_EQ(TK_SpriteView::poolLength(), sprites + 1);
  EXPECT_TRUE(map().rooms.empty());
  // clear() empties the room grid but leaves the column count as it was; create() sets up the next
  // grid.
  EXPECT_EQ(map().cols, 3u);
  EXPECT_EQ(tile->material, nullptr);
  EXPECT_EQ(tile->bounds->right, 0);

  map().create(1, 1);
  // The pools hand back the objects just released, so the same pointers return, and leftovers from
  // the previous level would show up in the new one.
  EXPECT_EQ(map().addRoom(0, 0), room);
  EXPECT_EQ(room->settings->disabled, false);
  EXPECT_EQ(core->ground->createTile(room, 0, 0, 1, 0), tile);
}

TEST_F(MapTest, RoomsAreFiledAgainAtTheirOwnCells) {
  TK_Room* a = map().addRoom(0, 0);
  TK_Room* b = map().addRoom(1, 0);
  // Writing col and row does not move a room in the grid; the lookups follow only after
  // updateRoomsArray(). The second room takes the first one's old slot, so emptying old slots
  // after filing the rooms would lose it.
  a->col = 2;
  a->row = 1;
  b->col = 0;
  map().updateRoomsArray();
  EXPECT_EQ(map().getRoom(2, 1), a);
  EXPECT_EQ(map().getRoom(0, 0), b);
  EXPECT_EQ(map().getRoom(1, 0), nullptr);
}

TEST_F(MapTest, MaterialsMakeTilesFromCodesAndWriteThemBack) {
  TK_Room* room = map().addRoom(1, 0);
  // A code is the material's letter, then the shape, then the variant. Lower-case letters count
  // from a = 0 and upper-case ones go on from A = 26, so "CIa" is shape 26 + 8 = 34, variant 0.
  struct Case {
    TK_Material* material;
    const char* code;
    std::uint32_t shape, variant;
  } cases[] = {{core->ground, "Cba", 1, 0}, {core->ground, "CIa", 34, 0}, {core->grass, "Gbc", 1, 2},
               {core->decor, "Fdb", 3, 1}};
  std::uint32_t col = 0;
  for (const Case& c : cases) {
    TK_Tile* tile = c.material->createTileByCode(c.code, room, col, 2);
    EXPECT_EQ(tile->shapeIndex, c.shape) << c.code;
    EXPECT_EQ(tile->tileIndex, c.variant) << c.code;
    EXPECT_EQ(c.material->getTileCode(*tile), c.code);
    // The room is in column 1 and 10 cells wide, so its first tile has global column 10 and x 700.
    EXPECT_EQ(tile->globalCol, 10 + col);
    EXPECT_EQ(tile->x, (10 + col) * 70);
    ++col;
  }
  // A digit is not a valid shape letter and is refused.
  EXPECT_THROW(core->ground->createTileByCode("C1a", room, 0, 0), runtime::ArgumentError);
  TK_Tile* named = core->ground->createTile(room, 9, 6, 1, 2);
  EXPECT_EQ(named->toString(), "TK_Tile [Ground, 1, 2]");
  // equals() takes the variant before the shape, the reverse of createTile() and toString(): this
  // tile has shape 1 and variant 2.
  EXPECT_TRUE(named->equals(2, 1, core->ground));
}

TEST_F(MapTest, UpdatingATileKeepsItOrReplacesItOnTopWhenTheMaterialChanges) {
  TK_Room* room = map().addRoom(0, 0);
  TK_Tile* bottom = core->ground->createTile(room, 3, 3, TK_TileShape::RC1, 0);
  TK_Tile* decor = core->decor->createTile(room, 3, 3, TK_TileShape::RC1, 0);
  EXPECT_EQ(core->ground->getTileAt(room, 3, 3), bottom);
  EXPECT_EQ(core->decor->getTileAt(room, 3, 3), decor);
  EXPECT_EQ(core->decor->getTileAt(room, 10, 3), nullptr);

  // With the same material the tile object and its place at the bottom of the stack are kept.
  EXPECT_EQ(core->ground->updateTile(bottom, TK_TileShape::TR1, 2), bottom);
  EXPECT_EQ(room->stack(3, 3)->front(), bottom);
  EXPECT_EQ(bottom->shapeIndex, TK_TileShape::TR1);

  // Another material means a new tile, pushed on top: the stack goes from ground, decor to decor,
  // grass. Use the returned pointer from here on, since the old tile has left the stack.
  TK_Tile* replaced = core->grass->updateTile(bottom, TK_TileShape::RC1, 1);
  EXPECT_EQ(replaced->material, core->grass);
  EXPECT_EQ(room->stack(3, 3)->size(), 2u);
  EXPECT_EQ(room->stack(3, 3)->back(), replaced);
  EXPECT_EQ(room->stack(3, 3)->front(), decor);
  core->decor->removeTileAt(room, 3, 3);
  EXPECT_EQ(room->stack(3, 3)->size(), 1u);
}

TEST_F(MapTest, SimpleViewsShowTheVariantsPictureAndSwapOnlyItsFrame) {
  TK_Room* room = map().addRoom(0, 0);
  TK_Tile* tile = core->ground->createTile(room, 1, 1, TK_TileShape::RC1, 0);
  auto* view = dynamic_cast<TK_BmdTileView*>(tile->view);
  ASSERT_TRUE(view);
  ASSERT_TRUE(view->tileView);
  std::shared_ptr<TK_BmdShape> picture = view->tileView;
  EXPECT_EQ(view->x(), 70);
  core->ground->updateTile(tile, TK_TileShape::RC1, 1);
  // A change of variant swaps the frame inside the same picture object, so a reference to the
  // picture stays valid.
  EXPECT_EQ(view->tileView, picture);
  EXPECT_EQ(picture->frame(), TK_BmdAssets::getTextureByName("Ground_b"));
  EXPECT_EQ(tile->bounds->left, 70);
  EXPECT_EQ(tile->bounds->right, 140);

  // A null variant and a variant past the list draw nothing.
  for (std::uint32_t variant : {1u, 7u}) {
    // Decor is declared with two variants, the second one null: variant 1 meets the null entry and
    // variant 7 runs past the end.
    TK_Tile* empty = core->decor->createTile(room, 2, 1, TK_TileShape::RC1, variant);
    auto* v = dynamic_cast<TK_BmdTileView*>(empty->view);
    EXPECT_EQ(v->numChildren(), 0);
    EXPECT_TRUE(v->rect().isEmpty());
    empty->remove();
  }
  // Declaring a shape without names gives one variant without picture.
  core->decor->addTiles(TK_TileShape::RV1);
  ASSERT_TRUE(core->decor->shapes[TK_TileShape::RV1]);
  EXPECT_EQ(core->decor->shapes[TK_TileShape::RV1]->size(), 1u);
  EXPECT_EQ(core->decor->createTile(room, 4, 1, TK_TileShape::RV1, 0)->view->rect().width, 0);
  // Declares the shapes of decor again, because RV1 was just reduced to a single variant without a
  // picture.
  declareAllShapes(*core->decor, {"Decor_a", nullptr});
}

TEST_F(MapTest, CompoundViewsDrawTheTextureClippedToTheShapeUnderTheirParts) {
  TK_Room* room = map().addRoom(1, 0);
  TK_Tile* tile = core->grass->createTile(room, 4, 2, TK_TileShape::RV1, 0);
  auto* view = dynamic_cast<TK_BmdCompoundTileView*>(tile->view);
  ASSERT_TRUE(view);
  EXPECT_EQ(view->tileParts.size(), 2u);
  runtime::Rectangle drawn;
  ASSERT_TRUE(view->graphics().bounds(false, drawn));
  // RV1 covers the left half of the cell, so the fill is 35 px wide; of the two points probed
  // below, x 10 is inside and x 50 outside.
  EXPECT_EQ(drawn, (runtime::Rectangle{0, 0, 35, 70}));
  EXPECT_TRUE(view->graphics().hit(10, 10));
  EXPECT_FALSE(view->graphics().hit(50, 10));

  // The flag takes effect at the next redraw, which the update below brings about.
  view->alwaysRectTexture = true;
  core->grass->updateTile(tile, TK_TileShape::RV1, 1);
  ASSERT_TRUE(view->graphics().bounds(false, drawn));
  EXPECT_EQ(drawn, (runtime::Rectangle{0, 0, 70, 70}));
  EXPECT_EQ(view->tileParts.size(), 1u);
  // The texture is drawn into the view's own graphics and is not a child, so the children are the
  // parts alone.
  EXPECT_EQ(view->numChildren(), 1);  // only the new parts

  std::size_t pooled = TK_BmdCompoundTileView::poolLength();
  tile->remove();
  EXPECT_EQ(TK_BmdCompoundTileView::poolLength(), pooled + 1);
  // The flag is reset on release; otherwise the next tile given this view would ignore its shape.
  EXPECT_FALSE(view->alwaysRectTexture);
}

TEST_F(MapTest, TheTexturePatternRunsOnWithinARoomAndStartsAfreshInTheNext) {
  TK_Room* room = map().addRoom(0, 0);
  TK_Room* next = map().addRoom(1, 0);
  // The stripes tell which texture column lands on the tile's left edge (variant 2 has no parts).
  auto textureColumnAt = [](TK_Tile* tile, int x) {
    runtime::BitmapData canvas(70, 70, false, 0xFFFFFFFFu);
    canvas.draw(*tile->bmdView);
    return static_cast<int>(canvas.getPixel32(x, 35) & 0xFF);
  };
  // Column 4 starts at 280 px and the texture repeats every 256, so the tile's left edge shows
  // texture column 24; ten pixels further in it is 34, as the next check expects.
  EXPECT_EQ(textureColumnAt(core->grass->createTile(room, 4, 0, TK_TileShape::RC1, 2), 0), 280 % 256);
  EXPECT_EQ(textureColumnAt(core->grass->createTile(room, 4, 0, TK_TileShape::RC1, 2), 10), 34);
  // A pattern running on over the whole map would give 700 % 256 = 188 here; 0 shows that it is
  // measured from the room's edge.
  EXPECT_EQ(textureColumnAt(core->grass->createTile(next, 0, 0, TK_TileShape::RC1, 2), 0), 0);
}

// Adds nothing; only its type differs, which is enough to keep it out of the pool.
class ExtendedView : public TK_BmdTileView {};

TEST_F(MapTest, ASubclassOfTheSimpleViewIsNotFiledInItsPool) {
  auto view = std::make_shared<ExtendedView>();
  std::size_t pooled = TK_BmdTileView::poolLength();
  view->dispose();
  EXPECT_FALSE(view->notExtended);
  EXPECT_EQ(TK_BmdTileView::poolLength(), pooled);
  auto plain = TK_BmdTileView::create();
  // Measured after create(), which may itself have taken a view out of the pool.
  pooled = TK_BmdTileView::poolLength();
  plain->dispose();
  // A second dispose must not file the view again, or two tiles could later be handed the same
  // one.
  plain->dispose();
  EXPECT_EQ(TK_BmdTileView::poolLength(), pooled + 1);
}

}  // namespace
}  // namespace world_test
