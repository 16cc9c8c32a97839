#pragma once
#include <array>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "physics/CallbackType.h"
#include "physics/Material.h"
#include "runtime/ClassRegistry.h"
#include "tavik/platform/constatns/TK_TileShape.h"

namespace tavik {

class TK_Layer;
class TK_MapOptions;
class TK_Room;
class TK_Tile;

// One variant of a tile shape: the names of its pictures, bottom first; none when empty.
using TileVariant = std::vector<std::string>;

// A variant as a material declares it: a picture class (its qualified name), a picture name,
// null (no picture), or for compound materials a list of these (the parts of one variant).
struct TileVariantSpec {
  TileVariantSpec(std::nullptr_t) {}
  TileVariantSpec(const runtime::ClassInfo& pictureClass) : names{pictureClass.qualifiedName} {}
  TileVariantSpec(const runtime::ClassInfo* pictureClass) {
    if (pictureClass) names.push_back(pictureClass->qualifiedName);
  }
  TileVariantSpec(std::string name) : names{std::move(name)}, isText(true) {}
  TileVariantSpec(const char* name) : TileVariantSpec(std::string(name)) {}
  TileVariantSpec(std::initializer_list<TileVariantSpec> parts) : isList(true) {
    for (const TileVariantSpec& p : parts) names.insert(names.end(), p.names.begin(), p.names.end());
  }

  TileVariant names;
  bool isText = false;
  bool isList = false;
};

// One kind of terrain: its code letter, the pictures of each shape and variant, how its tiles
// collide, and the "material" layer that draws them. Materials create, redraw, re-material and
// remove their tiles; the engine core registers them (layer, map options) before any tile is
// made. Made once when the core is set up and kept for the run.
class TK_Material {
 public:
  TK_Material(std::string name, std::string code, bool enablePhysic = false);
  virtual ~TK_Material() = default;

  // A new drawn tile of this material on top of the room cell's stack (not put on a layer).
  // CoreError "Material error." before the material is registered.
  virtual TK_Tile* createTile(TK_Room* room, std::uint32_t col, std::uint32_t row, std::uint32_t shapeIndex,
                              std::uint32_t tileIndex);
  // The tile leaves its cell and returns to its pool with its view and body released.
  virtual void removeTile(TK_Tile* tile);
  // This material's first tile in the cell, or null (also outside the room).
  TK_Tile* getTileAt(const TK_Room* room, std::uint32_t col, std::uint32_t row) const;
  void removeTileAt(TK_Room* room, std::uint32_t col, std::uint32_t row);
  // Gives the tile this material, shape and variant and redraws it; returns the tile that now
  // stands there (a new one on top of the stack when the material changed).
  virtual TK_Tile* updateTile(TK_Tile* tile, std::uint32_t shapeIndex, std::uint32_t tileIndex);
  // createTile with the shape and variant of a three-letter code; the first letter is not
  // examined. runtime::ArgumentError for a shape or variant letter outside TK_MaterialCodes.
  virtual TK_Tile* createTileByCode(const std::string& code, TK_Room* room, std::uint32_t col, std::uint32_t row);
  // Declares the variants of a shape (a second declaration replaces the first); no variants
  // declare one variant without picture. A simple material takes one picture per variant
  // (runtime::ArgumentError for a list).
  virtual void addTiles(std::uint32_t tileShapeType = 0, const std::vector<TileVariantSpec>& tiles = {},
                        bool autoRandomize = false);
  // Material code, shape letter, variant letter.
  virtual std::string getTileCode(const TK_Tile& tile) const;
  // The variant's first picture name, or null (no picture, a variant past the list, a shape
  // never declared or beyond the table).
  virtual const std::string* getTileName(const TK_Tile& tile) const;
  // The shared list of all materials, emptied.
  virtual std::vector<std::string>& getTileNames(const TK_Tile& tile);
  // The variant entry, or null.
  const TileVariant* getVariant(std::uint32_t shapeIndex, std::uint32_t tileIndex) const;

  std::string name;
  TK_Layer* layer = nullptr;
  bool hidden = false;
  bool enablePhysic;
  bool isSensor = false;
  bool isKinematic = false;
  bool isFluid = false;
  bool transparentPreview = false;
  // One slot per shape code; an empty slot: the shape was never declared.
  std::array<std::optional<std::vector<TileVariant>>, TK_TileShape::TOTAL_SHAPES> shapes;
  std::string code;
  std::shared_ptr<physics::Material> physicMaterial;
  std::optional<physics::CallbackType> physicCbType;
  double cellSize = 0;
  TK_MapOptions* mapOptions = nullptr;
  std::map<std::uint32_t, bool> randomizeFlags;
  bool editorMode = false;

 protected:
  // Makes the tile's view for the render mode in use (bitmap: a TK_BmdTileView in `bmdView`;
  // GPU: a TK_GpuTileView in `gpuView`).
  virtual void createTileView(TK_Tile* tile);
  void declare(std::uint32_t tileShapeType, const std::vector<TileVariantSpec>& tiles, bool autoRandomize,
               bool allowLists);

  static std::vector<std::string> tileNames;

 private:
  static const bool resetRegistered_;
};

}  // namespace tavik
