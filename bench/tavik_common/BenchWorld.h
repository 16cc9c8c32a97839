#pragma once
// What the engine-world benchmarks share: plain pictures filed in the asset store, a 40 px crate
// with a box body and a drawn view, and the game's room options (10 x 7 cells of 70 px, the
// 700 x 525 view port 18 px above the room's top). Header only; each benchmark builds its own
// level and core from these.
#include <memory>
#include <string>

#include "physics/Body.h"
#include "runtime/BitmapData.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Shape.h"
#include "tavik/platform/constatns/TK_SpriteType.h"
#include "tavik/platform/data/TK_MapOptions.h"
#include "tavik/platform/objects/TK_PhysicObject.h"
#include "tavik/platform/textures/TK_BmdAssets.h"

namespace bench_world {

// A w x h picture of one colour under `name`; a name already registered is left as it is.
inline void addPicture(const std::string& name, int w, int h) {
  using namespace tavik;
  if (runtime::ClassRegistry::instance().findQualified(name)) return;
  runtime::ClassRegistry::instance().add({name, name, "", {}, true});
  auto asset = std::make_shared<TK_Asset>(name, TK_SpriteType::BITMAP_SPRITE);
  asset->frames->push_back(
      std::make_shared<TK_BmdTexture>(std::make_shared<runtime::BitmapData>(w, h, true, 0xFF336633u),
                                      runtime::Rectangle{0, 0, static_cast<double>(w), static_cast<double>(h)}));
  TK_BmdAssets::addAsset(asset);
}

class Crate : public tavik::TK_PhysicObject {
 public:
  void createPhysic(const physics::BodyPtr&) override {
    physics::BodyPtr body = physics::Body::create();
    body->addBox(40, 40);
    body->setPosition({x(), y()});
    addBody(body, this);
  }

 protected:
  void createView() override {
    auto s = std::make_shared<runtime::Shape>();
    s->graphics().beginFill(0x884422);
    s->graphics().drawRect(-20, -20, 40, 40);
    s->graphics().endFill();
    bmdContainer->addChild(s);
  }
};

inline std::unique_ptr<tavik::TK_MapOptions> gameMapOptions() {
  auto options = std::make_unique<tavik::TK_MapOptions>();
  options->roomCols = 10;
  options->roomRows = 7;
  options->cellSize = 70;
  options->objectsCellSize = tavik::TK_Size(700, 490);
  options->viewPort = runtime::Rectangle{0, -18, 700, 525};
  return options;
}

}  // namespace bench_world
