#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <memory>
#include <string>

#include "runtime/BitmapData.h"
#include "runtime/Errors.h"
#include "runtime/gpu/GpuCanvas.h"
#include "runtime/gpu/GpuImage.h"
#include "runtime/gpu/GpuStage.h"
#include "runtime/gpu/GpuTexture.h"
#include "tavik/platform/constatns/TK_TileShape.h"
#include "tavik/platform/data/TK_MapOptions.h"
#include "tavik/platform/display/objects/TK_GpuSprite.h"
#include "tavik/platform/display/views/TK_View.h"
#include "tavik/platform/map/TK_CompoundMaterial.h"
#include "tavik/platform/map/TK_Material.h"
#include "tavik/platform/map/TK_Room.h"
#include "tavik/platform/map/TK_Tile.h"
#include "tavik/platform/map/views/TK_GpuCompoundTileView.h"
#include "tavik/platform/map/views/TK_GpuTileView.h"
#include "tavik/platform/textures/TK_GpuAssets.h"

using namespace tavik;

namespace {

// Textures straight into the GPU tables: plain tiles of 70 x 70, parts of 20 x 20 in the cell's
// top-left corner, and a 256 x 128 texture
// whose red channel is its column (so the window a tile shows can be read back).
void addGpuPictures() {
  static bool done = false;
  if (done) return;
  done = true;
  for (auto [name, argb] : {std::pair{"GpuTile_a", 0xFF804020u}, {"GpuTile_b", 0xFF208040u}})
    TK_GpuAssets::createTexture(name, std::make_shared<runtime::BitmapData>(70, 70, true, argb));
  for (auto [name, argb] : {std::pair{"GpuPart_a", 0xFF2040C0u}, {"GpuPart_b", 0x80FFFFFFu}})
    TK_GpuAssets::createTexture(name, std::make_shared<runtime::BitmapData>(20, 20, true, argb));
  auto columns = std::make_shared<runtime::BitmapData>(256, 128, true, 0);
  for (int x = 0; x < 256; ++x) columns->fillRect({static_cast<double>(x), 0, 1, 128}, 0xFF000000u | (x << 16) | 0x40);
  TK_GpuAssets::createTexture("GpuTex_256", columns);
  // The same texture in an atlas page, one transparent column and row in, with its pivot there.
  auto page = std::make_shared<runtime::BitmapData>(258, 130, true, 0);
  for (int x = 0; x < 256; ++x) page->fillRect({static_cast<double>(x + 1), 1, 1, 128}, 0xFF000000u | (x << 16) | 0x40);
  pugi::xml_document xml;
  xml.load_string(R"(<TextureAtlas><SubTexture name="GpuTexPadded" x="0" y="0" width="258" height="130"
                     pivotX="1" pivotY="1"/></TextureAtlas>)");
  TK_GpuAssets::createAtlas("gpuTilePage", page, xml.document_element());
}

// A room of 10 x 7 cells of 70 px at room column 1 (x 700), with a simple and a compound
// material, in GPU mode.
struct GpuWorld {
  GpuWorld() {
    TK_View::gpuMode = true;
    addGpuPictures();
    options.roomCols = 10;
    options.roomRows = 7;
    options.cellSize = 70;
    for (TK_Material* m : {static_cast<TK_Material*>(&ground), static_cast<TK_Material*>(&grass)}) {
      m->mapOptions = &options;
      m->cellSize = 70;
    }
    ground.addTiles(TK_TileShape::RC1, {"GpuTile_a", "GpuTile_b", nullptr});
    grass.addTiles(TK_TileShape::RC1, {{"GpuPart_a", "GpuPart_b"}, "GpuPart_a"});
    grass.addTiles(TK_TileShape::RV1, {"GpuPart_a"});
    grass.addTiles(TK_TileShape::TR1, {"GpuPart_a"});
    room = TK_Room::create(1, 0);
    room->initTiles(10, 7);
  }
  ~GpuWorld() {
    room->dispose();
    TK_View::gpuMode = false;
  }
  runtime::Point corner(const TK_Tile& tile, int i) {
    auto* view = dynamic_cast<TK_GpuCompoundTileView*>(tile.view);
    return view->tileTexture->vertexData().position(i);
  }
  runtime::Point uv(const TK_Tile& tile, int i) {
    auto* view = dynamic_cast<TK_GpuCompoundTileView*>(tile.view);
    return view->tileTexture->vertexData().texCoords(i);
  }

  TK_MapOptions options;
  TK_Material ground{"Ground", "C"};
  TK_CompoundMaterial grass{"Grass", "G"};
  TK_Room* room = nullptr;
};

}  // namespace

TEST(GpuTileView, ShowsTheVariantsTextureAndKeepsItsImageBetweenRedraws) {
  GpuWorld w;
  TK_Tile* tile = w.ground.createTile(w.room, 2, 1, TK_TileShape::RC1, 0);
  auto* view = dynamic_cast<TK_GpuTileView*>(tile->view);
  ASSERT_TRUE(view);
  EXPECT_EQ(tile->gpuView.get(), view);
  EXPECT_EQ(tile->bmdView, nullptr);
  EXPECT_FALSE(view->touchable());
  EXPECT_DOUBLE_EQ(view->x(), 840);  // room x 700 + 2 cells
  EXPECT_DOUBLE_EQ(view->y(), 70);
  ASSERT_TRUE(view->tileView);
  EXPECT_FALSE(view->tileView->touchable());
  EXPECT_EQ(view->tileView->texture(), TK_GpuAssets::getTextureByName("GpuTile_a"));
  EXPECT_EQ(view->rect(), (runtime::Rectangle{0, 0, 70, 70}));

  std::shared_ptr<runtime::GpuImage> image = view->tileView;
  w.ground.updateTile(tile, TK_TileShape::RC1, 1);
  EXPECT_EQ(view->tileView, image);  // the same image, another texture
  EXPECT_EQ(image->texture(), TK_GpuAssets::getTextureByName("GpuTile_b"));
  w.ground.updateTile(tile, TK_TileShape::RC1, 2);  // a null entry: nothing drawn
  EXPECT_EQ(view->tileView, nullptr);
  EXPECT_EQ(view->numChildren(), 0);
  EXPECT_TRUE(view->rect().isEmpty());
  w.ground.updateTile(tile, TK_TileShape::RC1, 7);  // past the list: nothing either
  EXPECT_EQ(view->numChildren(), 0);

  // Back to its pool when the tile goes, with its alpha and position reset.
  std::size_t pooled = TK_GpuTileView::poolLength();
  view->setAlpha(0.3);
  tile->remove();
  EXPECT_EQ(TK_GpuTileView::poolLength(), pooled + 1);
  EXPECT_DOUBLE_EQ(view->alpha(), 1);
  EXPECT_EQ(TK_GpuTileView::create().get(), view);  // handed out again (and dropped)

  // A subclass is not filed in the simple view's pool.
  struct Ground : TK_GpuTileView {};
  auto own = std::make_shared<Ground>();
  own->redrawByName("GpuTile_a");
  pooled = TK_GpuTileView::poolLength();
  own->dispose();
  EXPECT_EQ(TK_GpuTileView::poolLength(), pooled);
  EXPECT_FALSE(own->notExtended);
  EXPECT_EQ(own->tileView, nullptr);

  // A name the GPU tables do not hold is a content error, and the tile is not left behind.
  EXPECT_THROW(own->redrawByName("GpuNoSuchTile"), runtime::Error);
  TK_Material broken("Broken", "B");
  broken.mapOptions = &w.options;
  broken.addTiles(TK_TileShape::RC1, {"GpuNoSuchTile"});
  EXPECT_THROW(broken.createTile(w.room, 0, 0, TK_TileShape::RC1, 0), runtime::Error);
  EXPECT_EQ(broken.getTileAt(w.room, 0, 0), nullptr);
}

TEST(GpuCompoundTileView, TheTextureWindowRunsOnOverTheMapInWholeCells) {
  GpuWorld w;
  w.grass.setTexture(runtime::ClassRegistry::instance().add({"GpuTex_256", "GpuTex_256", "", {}, true}));
  // At map x 700 (room 1, column 0): 256 cut to 210, so the window starts at 700 mod 210 = 70.
  TK_Tile* tile = w.grass.createTile(w.room, 0, 0, TK_TileShape::RC1, 0);
  auto* view = dynamic_cast<TK_GpuCompoundTileView*>(tile->view);
  ASSERT_TRUE(view && view->tileTexture);
  EXPECT_FALSE(view->touchable());
  EXPECT_EQ(view->getChildAt(0), view->tileTexture);  // the texture first, then the parts
  ASSERT_EQ(view->tileParts.size(), 2u);
  EXPECT_EQ(view->getChildAt(1), view->tileParts[0]);
  EXPECT_EQ(view->getChildAt(2), view->tileParts[1]);
  EXPECT_NEAR(w.uv(*tile, 0).x, 70.0 / 256, 1e-12);
  EXPECT_NEAR(w.uv(*tile, 3).x, 140.0 / 256, 1e-12);
  EXPECT_NEAR(w.uv(*tile, 3).y, 70.0 / 128, 1e-12);  // 128 cut to 70: y 0 mod 70
  EXPECT_EQ(w.corner(*tile, 3), (runtime::Point{70, 70}));

  // Drawn: the view's left column shows texture column 70, its right one column 139, and the
  // parts lie on top, the half-white one over the blue one.
  auto stage = std::make_shared<runtime::GpuStage>(1000, 200);
  stage->addChild(tile->gpuView);
  {
    runtime::GpuCanvas canvas(1000, 200);
    stage->render(canvas);
    EXPECT_EQ((canvas.getPixel32(700, 40) >> 16) & 0xFF, 70u);
    EXPECT_EQ((canvas.getPixel32(769, 40) >> 16) & 0xFF, 139u);
    EXPECT_NEAR(static_cast<int>((canvas.getPixel32(705, 5) >> 16) & 0xFF), 0x8F, 2);
  }

  // Next cell: the window moves on; a texture of an atlas page adds its pivot.
  TK_Tile* next = w.grass.createTile(w.room, 3, 0, TK_TileShape::RC1, 1);  // map x 910: 910 mod 210 = 70
  EXPECT_NEAR(w.uv(*next, 0).x, 70.0 / 256, 1e-12);
  EXPECT_EQ(dynamic_cast<TK_GpuCompoundTileView*>(next->view)->tileParts.size(), 1u);
  w.grass.setTexture(runtime::ClassRegistry::instance().add({"GpuTexPadded", "GpuTexPadded", "", {}, true}));
  w.grass.updateTile(next, TK_TileShape::RC1, 1);
  EXPECT_NEAR(w.uv(*next, 0).x, (1 + 910 % 210) / 258.0, 1e-12);
  EXPECT_DOUBLE_EQ(dynamic_cast<TK_GpuCompoundTileView*>(next->view)->tileTexture->pivotX(), 0);

  // A shape of three corners: the last corner takes the third point again. With
  // alwaysRectTexture the texture covers the whole cell whatever the shape.
  TK_Tile* triangle = w.grass.createTile(w.room, 7, 0, TK_TileShape::TR1, 0);
  EXPECT_EQ(w.corner(*triangle, 2), w.corner(*triangle, 3));
  triangle->remove();
  TK_Tile* slope = w.grass.createTile(w.room, 5, 0, TK_TileShape::RV1, 0);
  EXPECT_DOUBLE_EQ(w.corner(*slope, 3).x, 35);  // the left half only
  auto* slopeView = dynamic_cast<TK_GpuCompoundTileView*>(slope->view);
  slopeView->alwaysRectTexture = true;
  slopeView->redraw(*slope);
  EXPECT_EQ(w.corner(*slope, 0), (runtime::Point{0, 0}));
  EXPECT_EQ(w.corner(*slope, 3), (runtime::Point{70, 70}));
  EXPECT_EQ(slopeView->numChildren(), 2);  // only the new texture and part
  EXPECT_EQ(slopeView->getChildAt(1), slopeView->tileParts[0]);

  std::size_t pooled = TK_GpuCompoundTileView::poolLength();
  stage->removeChild(tile->gpuView.get());
  tile->remove();
  next->remove();
  slope->remove();
  EXPECT_EQ(TK_GpuCompoundTileView::poolLength(), pooled + 3);
  EXPECT_FALSE(slopeView->alwaysRectTexture);
  EXPECT_EQ(slopeView->tileTexture, nullptr);
  EXPECT_TRUE(slopeView->tileParts.empty());
}
