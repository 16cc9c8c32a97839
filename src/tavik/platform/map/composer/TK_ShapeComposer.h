#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "physics/Body.h"
#include "physics/Vec2.h"

namespace tavik {

class TK_MapOptions;
class TK_Material;
class TK_Room;
class TK_Tile;

namespace composer {
class TK_Cell;
class TK_Point;
class TK_Polygon;
class TK_Side;
}  // namespace composer

// Merges the terrain tiles of one material that meet along open cell sides into outline
// polygons, and each polygon into one static (or kinematic) ground body: its convex pieces from
// the physics layer's exact split (the cells' own shapes when the split fails), `isGround` and
// the covered tiles in its user data, one TK_TileBody shared by every tile of the polygon.
// composeRoom() composes one room; composeMap() the map in the groups of the options'
// `tilesComposing` (columns, rows or all rooms). No body is put into a physics space and no
// earlier body is released (the tile map does that). Every room gathered gets `created`.
// Outlines are in world px, clockwise on screen, from the polygon's first point. One call at a
// time; between calls the composer holds nothing. Deterministic: materials are composed in the
// order their first tile was gathered.
class TK_ShapeComposer {
 public:
  using Outline = std::vector<physics::Vec2>;

  TK_ShapeComposer();
  ~TK_ShapeComposer();
  TK_ShapeComposer(const TK_ShapeComposer&) = delete;
  TK_ShapeComposer& operator=(const TK_ShapeComposer&) = delete;

  // The outlines of all the room's polygons, pass after pass. With debugMode only the outlines
  // are made: no body, no change to a tile (the room is still marked `created`).
  std::vector<Outline> composeRoom(TK_Room* room, const TK_MapOptions& mapOptions, bool debugMode = false);
  // The rooms ([col][row], null where there is none) in the groups of `tilesComposing`: 2 each
  // column of rooms, 3 each row, 4 all rooms; any other value composes nothing. When given,
  // `outlines` receives the outlines of every pass (development pictures).
  void composeMap(const std::vector<std::vector<TK_Room*>>& rooms, const TK_MapOptions& mapOptions,
                  std::int32_t mapCols, std::int32_t mapRows, bool debugMode = false,
                  std::vector<Outline>* outlines = nullptr);

  // The class-level forms, on one shared composer made at first use.
  static std::vector<Outline> composeRoomShared(TK_Room* room, const TK_MapOptions& mapOptions,
                                                bool debugMode = false);
  static void composeMapShared(const std::vector<std::vector<TK_Room*>>& rooms, const TK_MapOptions& mapOptions,
                               std::int32_t mapCols, std::int32_t mapRows, bool debugMode = false);

  // package-internal
  static TK_ShapeComposer& instance();

  bool debugMode = false;
  std::uint32_t totalCols = 0;
  std::uint32_t totalRows = 0;
  composer::TK_Cell* top = nullptr;
  composer::TK_Cell* right = nullptr;
  composer::TK_Cell* bottom = nullptr;
  composer::TK_Cell* left = nullptr;
  // The grid of the current pass, [col * totalRows + row].
  std::vector<composer::TK_Cell*> cells;
  const TK_MapOptions* mapOptions = nullptr;
  bool mapMode = false;
  std::int32_t composingMode = 0;

 private:
  static constexpr const char* TOP = "top";
  static constexpr const char* BOTTOM = "bottom";
  static constexpr const char* LEFT = "left";
  static constexpr const char* RIGHT = "right";
  enum class Direction { Top, Bottom, Left, Right };

  // The gathered tiles of the current group, by material, in the order of each material's first tile.
  using MaterialTiles = std::vector<std::pair<TK_Material*, std::vector<TK_Tile*>>>;

  void getTilesByMaterials(TK_Room* room);
  void compose(std::vector<Outline>* outlines);

  void createCells(const std::vector<TK_Tile*>& tiles);
  void linkageCells();
  void createPolygons();
  void addCellToPolygon(composer::TK_Cell* cell, composer::TK_Cell* prevCell);
  // Opens the cell's joins in the four directions and gives the newly queued cells.
  void traceCell(composer::TK_Cell* cell, composer::TK_Cell* prevCell, std::vector<composer::TK_Cell*>& queue);
  void unionCells(composer::TK_Cell* cellA, composer::TK_Cell* cellB, composer::TK_Side* sideA,
                  composer::TK_Side* sideB, Direction side);
  static bool equalSides(const composer::TK_Side* sideA, const composer::TK_Side* sideB, bool vertical);
  static bool enableUnionPoints(const composer::TK_Point* pointA, const composer::TK_Point* pointB, bool vertical);
  void simplifyPolygons(std::vector<composer::TK_Polygon*>& polygons);
  void createPhysicPolygons(std::vector<composer::TK_Polygon*>& polygons, double cellSize,
                            std::vector<Outline>* outlines);
  physics::BodyPtr getPhysicBody(std::span<const physics::Vec2> points, const TK_Material& material,
                                 const composer::TK_Polygon& polygon, double cellSize, bool broken) const;
  void clearCells();
  // The polygon's ring from its first point in px; false when the ring does not lead back to it.
  bool readOutline(const composer::TK_Polygon& polygon, double cellSize, Outline& out) const;

  composer::TK_Cell*& place(std::uint32_t col, std::uint32_t row) { return cells[col * totalRows + row]; }

  MaterialTiles materials_;
  std::vector<std::uint32_t> placed_;              // the indices of the occupied places of the pass
  std::vector<composer::TK_Polygon*> polygons_;    // the polygons of the pass, in seed order
  std::vector<composer::TK_Point*> points_;        // every point the pass made
  std::vector<composer::TK_Polygon*> broken_;      // polygons whose ring lost its first point
  std::uint32_t passPoints_ = 0;                   // the cap of every ring walk of the pass
  bool polygonBroken_ = false;
};

}  // namespace tavik
