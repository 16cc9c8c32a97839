#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/ArtSymbol.h"
#include "runtime/AssetPaths.h"
#include "runtime/Log.h"
#include "runtime/Stage.h"
#include "script/Core.h"
#include "script/assets/Assets.h"
#include "script/gameplay/MapOptions.h"
#include "script/gameplay/PhysicOptions.h"
#include "script/main/GameClasses.h"
#include "script/materials/GrassMaterial.h"
#include "script/materials/GroundMaterial.h"
#include "script/materials/SpikesMaterial.h"
#include "tavik/display/BitmapFixtures.h"
#include "tavik/platform/constatns/TK_GlobalConstants.h"
#include "tavik/platform/core/TK_Game.h"
#include "tavik/platform/map/TK_Map.h"
#include "tavik/platform/map/TK_Room.h"
#include "tavik/platform/map/TK_Tile.h"
#include "tavik/platform/textures/TK_BmdAssets.h"

// The game's world without its art: the game's core, map and physics options on a game base,
// with every picture of the rendered lists that the store lacks filed as a plain 70 x 70 frame
// for the test, over the game's assets folder (art symbols and sounds are found there).
namespace game_world {

// Plain pictures filed in the asset store for one test; the store is put back as it was when
// the set goes (the class registry is never touched: it keeps the art symbols of those names).
class PlainPictures {
 public:
  PlainPictures() = default;
  PlainPictures(const PlainPictures&) = delete;
  PlainPictures& operator=(const PlainPictures&) = delete;
  ~PlainPictures() {
    auto& store = tavik::TK_BmdAssets::content();
    for (auto it = previous_.rbegin(); it != previous_.rend(); ++it) {
      if (it->second) {
        store[it->first] = it->second;
      } else {
        store.erase(it->first);
      }
    }
  }
  // A plain w x h picture (or clip of `frames` frames) under the name, replacing one there.
  void file(std::string_view name, double w = 70, double h = 70, int frames = 1) {
    auto& store = tavik::TK_BmdAssets::content();
    auto it = store.find(std::string(name));
    previous_.emplace_back(std::string(name), it == store.end() ? nullptr : it->second);
    auto asset = std::make_shared<tavik::TK_Asset>(
        std::string(name), frames > 1 ? tavik::TK_SpriteType::BITMAP_CLIP : tavik::TK_SpriteType::BITMAP_SPRITE);
    for (int i = 0; i < frames; ++i) asset->frames->push_back(fixtures::solidFrame(0xFF8A6A3Au, {0, 0, w, h}));
    tavik::TK_BmdAssets::addAsset(asset);
  }
  // Every picture of the rendered lists that the store lacks, as a 70 x 70 square.
  void fileMissing() {
    // The clips of the menus and the HUD, with the frames their views step through.
    static const std::map<std::string_view, int> clipFrames = {
        {"GreenButtonBack", 5}, {"GreenButtonTop", 5}, {"ArrowButtonBack", 2}, {"ArrowButtonTop", 2},
        {"IconSound", 2},       {"IconMusic", 2},      {"GN_LeftEyelid", 6},   {"GN_RightEyelid", 6},
        {"GuiHeart", 3},        {"StarsBarLock", 2},   {"GuiKey", 2},          {"WalkthroughButton", 2}};
    auto add = [&](std::string_view name) {
      auto clip = clipFrames.find(name);
      if (!tavik::TK_BmdAssets::content().count(std::string(name)))
        file(name, 70, 70, clip == clipFrames.end() ? 1 : clip->second);
    };
    for (auto name : script::Assets::BMD_ASSETS) add(name);
    for (auto name : script::Assets::GAME_ASSETS) add(name);
    for (auto name : script::Assets::MENU_ASSETS) add(name);
    for (auto name : script::Assets::GUI_ASSETS) add(name);
    for (auto name : script::Assets::BACKGROUNDS) add(name);
    for (auto name : script::Assets::NO_BORDER_ASSETS) add(name);
  }

 private:
  std::vector<std::pair<std::string, std::shared_ptr<tavik::TK_Asset>>> previous_;
};

// A document of tests/fixtures/levels.
inline std::string readFixtureText(const std::string& name) {
  std::ifstream in(std::string(RQ_FIXTURES_DIR) + "/levels/" + name);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// One tile to make: material code letter, shape, cell, and the room (column, row) of the map.
struct Place {
  char code;
  std::uint32_t shape;
  std::uint32_t col, row;
  std::uint32_t roomCol = 0, roomRow = 0;
  std::uint32_t variant = 0;
};

class GameWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    script::GameClasses::install();
    runtime::AssetPaths::setRootForTests(RQ_SOURCE_DIR "/assets");
    stage = std::make_shared<runtime::Stage>();
    tavik::TK_GlobalConstants::STAGE = stage.get();
    pictures = std::make_unique<PlainPictures>();
    pictures->fileMissing();
    previousSink = runtime::setTraceSink([this](std::string_view line) { traces.emplace_back(line); });
    gameOwner = makeGame();
    game = gameOwner.get();
    auto c = std::make_unique<script::Core>();
    core = c.get();
    game->create(std::move(c), std::make_unique<script::MapOptions>(), std::make_unique<script::PhysicOptions>());
    ground = dynamic_cast<script::GroundMaterial*>(core->getMaterial(0));
    grass = dynamic_cast<script::GrassMaterial*>(core->getMaterial(1));
    spikes = dynamic_cast<script::SpikesMaterial*>(core->getMaterial(2));
  }
  void TearDown() override {
    game->clear();
    gameOwner.reset();
    runtime::setTraceSink(previousSink);
    tavik::TK_GlobalConstants::STAGE = nullptr;
    runtime::AssetPaths::setRootForTests({});
    pictures.reset();
  }

  // The game base the world is made on.
  virtual tavik::ViewPtr<tavik::TK_Game> makeGame() { return tavik::TK_View::construct<tavik::TK_Game>(); }

  // A new map of cols x rows room slots with rooms in the listed slots.
  void makeMap(std::uint32_t cols, std::uint32_t rows, std::vector<std::pair<std::uint32_t, std::uint32_t>> rooms) {
    core->closeLevel();
    core->map->create(cols, rows);
    for (auto [c, r] : rooms) core->map->addRoom(c, r);
  }
  tavik::TK_Room* room(std::uint32_t c = 0, std::uint32_t r = 0) const { return core->map->getRoom(c, r); }
  tavik::TK_Material* material(char code) const {
    for (tavik::TK_Material* m : core->materials)
      if (m->code == std::string(1, code)) return m;
    return nullptr;
  }
  tavik::TK_Tile* make(const Place& p) {
    return material(p.code)->createTile(room(p.roomCol, p.roomRow), p.col, p.row, p.shape, p.variant);
  }
  // The ground tile of the cell, or null.
  tavik::TK_Tile* groundAt(std::uint32_t col, std::uint32_t row, std::uint32_t rc = 0, std::uint32_t rr = 0) const {
    return ground->getTileAt(room(rc, rr), col, row);
  }
  // The grass tile of the cell, or null.
  tavik::TK_Tile* grassAt(std::uint32_t col, std::uint32_t row, std::uint32_t rc = 0, std::uint32_t rr = 0) const {
    return grass->getTileAt(room(rc, rr), col, row);
  }

  std::unique_ptr<PlainPictures> pictures;
  std::shared_ptr<runtime::Stage> stage;
  tavik::ViewPtr<tavik::TK_Game> gameOwner;
  tavik::TK_Game* game = nullptr;
  script::Core* core = nullptr;
  script::GroundMaterial* ground = nullptr;
  script::GrassMaterial* grass = nullptr;
  script::SpikesMaterial* spikes = nullptr;
  std::vector<std::string> traces;
  std::function<void(std::string_view)> previousSink;
};

}  // namespace game_world
