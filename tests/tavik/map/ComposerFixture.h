/*
 * Gives shape composer tests a grid of rooms to fill by hand, with polygon helpers for checking
 * the outlines that come back. Rooms are made on first request, the put helpers stack tiles in
 * them, and the wrappers are read back from the tiles afterwards. The tiles are handed pointers to
 * the fixture's own materials, so the rooms are disposed in the destructor body, while those
 * members still exist.
 */
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "physics/ConvexSplit.h"
#include "physics/Shape.h"
#include "tavik/platform/constatns/TK_TileShape.h"
#include "tavik/platform/data/TK_MapOptions.h"
#include "tavik/platform/map/TK_Material.h"
#include "tavik/platform/map/TK_Room.h"
#include "tavik/platform/map/TK_Tile.h"
#include "tavik/platform/map/TK_TileBody.h"
#include "tavik/platform/map/composer/TK_ShapeComposer.h"

// Rooms of the game's size (10 x 7 cells of 70 px) filled with bare tiles (no views) of two
// materials with physics and one without, for the shape composer's tests.
namespace composer_test {

using namespace tavik;

// The shape may be left out: {2, 3} is an RC1 tile at column 2, row 3.
struct Cell {
  std::uint32_t col, row, shape = TK_TileShape::RC1;
};

// The sign is kept, so a caller can tell the winding of the ring as well as its size.
inline double shoelace(const std::vector<physics::Vec2>& ring) {
  return physics::ConvexSplit::signedArea(ring);
}

inline bool isConvex(const std::vector<physics::Vec2>& ring) {
  const std::size_t n = ring.size();
  if (n < 3) return false;
  for (std::size_t i = 0; i < n; ++i) {
    physics::Vec2 a = ring[i], b = ring[(i + 1) % n], c = ring[(i + 2) % n];
    // For (0,0), (1,0), (1,1) the edges (1,0) and (0,1) cross to 1 and pass. The same square
    // listed in reverse gives -1 and is rejected, so one winding is required; three points in line
    // give 0 and pass.
    if ((b - a).cross(c - b) < 0) return false;
  }
  return true;
}

class ComposerFixture : public ::testing::Test {
 protected:
  ComposerFixture() {
    options.roomCols = 10;
    options.roomRows = 7;
    options.cellSize = 70;
    options.init();
    rock.isKinematic = false;
  }
  ~ComposerFixture() override {
    for (auto& column : rooms)
      for (TK_Room* room : column)
        if (room) room->dispose();
  }

  // Call this before the first room(): it overwrites every slot with null, and the destructor
  // disposes only the rooms still in the grid.
  void makeMap(std::uint32_t cols, std::uint32_t rows) { rooms.assign(cols, std::vector<TK_Room*>(rows, nullptr)); }

  TK_Room* room(std::uint32_t c = 0, std::uint32_t r = 0) {
    if (rooms.empty()) makeMap(1, 1);
    // A reference to the slot, so that the assignment below also files the new room in the grid.
    // The indices are not checked against the size given to makeMap().
    TK_Room*& slot = rooms[c][r];
    if (!slot) {
      slot = TK_Room::create(c, r);
      slot->initTiles(options.roomCols, options.roomRows);
      slot->initPosition(options.roomWidth, options.roomHeight);
    }
    return slot;
  }

  // A tile on top of the stack of the room's cell.
  TK_Tile* put(TK_Room* in, std::uint32_t col, std::uint32_t row, std::uint32_t shape, TK_Material* m = nullptr) {
    TK_Tile* tile = TK_Tile::create(m ? m : &ground, in, shape, 0);
    tile->setPosition(col, row, options);
    in->addTile(col, row, tile);
    return tile;
  }
  void put(TK_Room* in, const std::vector<Cell>& cells, TK_Material* m = nullptr) {
    for (const Cell& c : cells) put(in, c.col, c.row, c.shape, m);
  }

  // Outlines in cell units.
  static std::vector<std::vector<physics::Vec2>> inCells(const std::vector<TK_ShapeComposer::Outline>& outlines) {
    std::vector<std::vector<physics::Vec2>> out;
    for (const auto& o : outlines) {
      out.emplace_back();
      // 70 is the cell size set in the constructor: (140, 70) becomes (2, 1).
      for (physics::Vec2 v : o) out.back().push_back({v.x / 70, v.y / 70});
    }
    return out;
  }

  // The distinct wrappers of the rooms' tiles, in the order they were made.
  std::vector<TK_TileBody*> bodies() const {
    std::vector<TK_TileBody*> out;
    for (const auto& column : rooms)
      for (TK_Room* r : column) {
        if (!r) continue;
        for (const auto& cells : r->tiles)
          for (const auto& stack : cells)
            for (TK_Tile* t : stack)
              if (t->hasBody && t->body && std::find(out.begin(), out.end(), t->body) == out.end())
                out.push_back(t->body);
      }
    // The scan meets wrappers in grid order, so they are sorted by id, which grows with each
    // wrapper made.
    std::sort(out.begin(), out.end(), [](TK_TileBody* a, TK_TileBody* b) { return a->id < b->id; });
    return out;
  }

  TK_MapOptions options;
  TK_Material ground{"Ground", "C", true};
  TK_Material rock{"Rock", "R", true};
  TK_Material decor{"Decor", "F", false};
  TK_ShapeComposer composer;
  std::vector<std::vector<TK_Room*>> rooms;
};

}  // namespace composer_test
