/*
 * Gathers tiles by material and runs one pass per material: cells are placed on a grid, linked to
 * their neighbours, traced depth first into polygons, simplified and turned into bodies. Tracing
 * joins two cells by relinking their point rings in place, so a polygon's outline is whatever ring
 * leads from its first point. Every ring walk is capped by the number of points the pass made, and
 * a polygon whose ring does not close gets its body from the separate cell shapes. The grid,
 * points, polygons and broken list are members shared by the steps, so the steps must run in order
 * and clearCells() must end each pass.
 */
#include "tavik/platform/map/composer/TK_ShapeComposer.h"

#include <algorithm>

#include "physics/ConvexSplit.h"
#include "physics/Shape.h"
#include "tavik/platform/constatns/TK_TileShapePoints.h"
#include "tavik/platform/constatns/TK_TilesComposing.h"
#include "tavik/platform/data/TK_MapOptions.h"
#include "tavik/platform/map/TK_Material.h"
#include "tavik/platform/map/TK_Room.h"
#include "tavik/platform/map/TK_Tile.h"
#include "tavik/platform/map/TK_TileBody.h"
#include "tavik/platform/map/composer/TK_Cell.h"
#include "tavik/platform/map/composer/TK_Point.h"
#include "tavik/platform/map/composer/TK_Polygon.h"
#include "tavik/platform/map/composer/TK_Side.h"
#include "tavik/platform/objects/BodyUserData.h"

namespace tavik {

using Cell = composer::TK_Cell;
using Point = composer::TK_Point;
using Polygon = composer::TK_Polygon;
using Side = composer::TK_Side;

namespace {

// The links, corner slots and first point that one join changed, so that it can be taken back.
class JoinLog {
 public:
  // The log methods store the present value, so each must be called before the write it covers.
  void next(Point* p) { push({Kind::Next, p, p->next}); }
  void prev(Point* p) { push({Kind::Prev, p, p->prev}); }
  void slot(Cell* cell, std::int32_t index) { push({Kind::Slot, nullptr, cell->getPoint(index), cell, index}); }
  void first(Polygon* polygon) { push({Kind::First, nullptr, polygon->firstPoint, nullptr, 0, polygon}); }
  // Every change back to its value before the join, the last first.
  void undo() {
    // Going backwards matters when one join writes the same link twice: the oldest value is then
    // restored last and wins.
    for (std::size_t i = count_; i-- > 0;) {
      const Entry& e = entries_[i];
      switch (e.kind) {
        case Kind::Next: e.point->next = e.old; break;
        case Kind::Prev: e.point->prev = e.old; break;
        case Kind::Slot: e.cell->setPoint(e.index, e.old); break;
        case Kind::First: e.polygon->firstPoint = e.old; break;
      }
    }
    count_ = 0;
  }

 private:
  enum class Kind { Next, Prev, Slot, First };
  struct Entry {
    Kind kind;
    Point* point;
    Point* old;
    Cell* cell = nullptr;
    std::int32_t index = 0;
    Polygon* polygon = nullptr;
  };
  void push(const Entry& e) { entries_[count_++] = e; }

  // Eight is the exact worst case: each of the two ends of a join logs at most one next, one prev,
  // one slot and one first point.
  std::array<Entry, 8> entries_{};
  std::size_t count_ = 0;
};

// The map cell of the tile in the current grid.
std::pair<std::uint32_t, std::uint32_t> placeOf(const TK_Tile& tile, bool mapMode) {
  // Gives the place in the grid only. A cell's own `col` and `row` come from the global position
  // in both modes, so outlines and bodies are in map coordinates even when a single room is
  // composed.
  return mapMode ? std::pair{tile.globalCol, tile.globalRow} : std::pair{tile.col, tile.row};
}

}  // namespace

TK_ShapeComposer::TK_ShapeComposer() = default;

TK_ShapeComposer::~TK_ShapeComposer() { clearCells(); }

TK_ShapeComposer& TK_ShapeComposer::instance() {
  // The shared composer is never deleted, and its state is reused by each shared call, so these
  // calls must not overlap.
  static auto* shared = new TK_ShapeComposer();
  return *shared;
}

std::vector<TK_ShapeComposer::Outline> TK_ShapeComposer::composeRoomShared(TK_Room* room,
                                                                         const TK_MapOptions& options, bool debug) {
  return instance().composeRoom(room, options, debug);
}

void TK_ShapeComposer::composeMapShared(const std::vector<std::vector<TK_Room*>>& rooms, const TK_MapOptions& options,
                                        std::int32_t mapCols, std::int32_t mapRows, bool debug) {
  instance().composeMap(rooms, options, mapCols, mapRows, debug);
}

std::vector<TK_ShapeComposer::Outline> TK_ShapeComposer::composeRoom(TK_Room* room, const TK_MapOptions& options,
                                                                   bool debug) {
  debugMode = debug;
  mapOptions = &options;
  mapMode = false;
  totalCols = options.roomCols;
  totalRows = options.roomRows;
  composingMode = options.tilesComposing;
  std::vector<Outline> outlines;
  // A null room gives an empty result, though the options and grid size above have already been
  // replaced.
  if (!room) return outlines;
  materials_.clear();
  getTilesByMaterials(room);
  compose(&outlines);
  materials_.clear();
  return outlines;
}

void TK_ShapeComposer::composeMap(const std::vector<std::vector<TK_Room*>>& rooms, const TK_MapOptions& options,
                                  std::int32_t mapCols, std::int32_t mapRows, bool debug,
                                  std::vector<Outline>* outlines) {
  debugMode = debug;
  mapOptions = &options;
  mapMode = true;
  // Negative counts become 0 before the unsigned casts below; -1 would otherwise turn into a huge
  // grid size.
  const std::int32_t cols = std::max(mapCols, 0), rows = std::max(mapRows, 0);
  totalCols = options.roomCols * static_cast<std::uint32_t>(cols);
  totalRows = options.roomRows * static_cast<std::uint32_t>(rows);
  composingMode = options.tilesComposing;
  auto roomAt = [&](std::int32_t c, std::int32_t r) -> TK_Room* {
    if (static_cast<std::size_t>(c) >= rooms.size()) return nullptr;
    const auto& column = rooms[static_cast<std::size_t>(c)];
    return static_cast<std::size_t>(r) < column.size() ? column[static_cast<std::size_t>(r)] : nullptr;
  };
  // Only tiles gathered in the same group can join. With three columns of rooms, VERTICAL makes
  // three groups: terrain joins across rooms above one another but is cut at the border between
  // two columns. The grid still spans the whole map in every group.
  auto group = [&](auto&& gather) {
    materials_.clear();
    gather();
    compose(outlines);
    materials_.clear();
  };
  switch (options.tilesComposing) {
    case TK_TilesComposing::VERTICAL:
      for (std::int32_t c = 0; c < cols; ++c)
        group([&] {
          for (std::int32_t r = 0; r < rows; ++r)
            if (TK_Room* room = roomAt(c, r)) getTilesByMaterials(room);
        });
      break;
    case TK_TilesComposing::HORISONTAL:
      for (std::int32_t r = 0; r < rows; ++r)
        group([&] {
          for (std::int32_t c = 0; c < cols; ++c)
            if (TK_Room* room = roomAt(c, r)) getTilesByMaterials(room);
        });
      break;
    case TK_TilesComposing::ALL_MAP:
      group([&] {
        for (std::int32_t c = 0; c < cols; ++c)
          for (std::int32_t r = 0; r < rows; ++r)
            if (TK_Room* room = roomAt(c, r)) getTilesByMaterials(room);
      });
      break;
    default:
      break;
  }
}

void TK_ShapeComposer::getTilesByMaterials(TK_Room* room) {
  // The smaller of the configured and the actual size is used, so a room with fewer columns or
  // rows than the options say is not read past its end.
  const std::uint32_t cols = std::min<std::uint32_t>(mapOptions->roomCols, static_cast<std::uint32_t>(room->tiles.size()));
  for (std::uint32_t c = 0; c < cols; ++c) {
    const auto& column = room->tiles[c];
    const std::uint32_t rows = std::min<std::uint32_t>(mapOptions->roomRows, static_cast<std::uint32_t>(column.size()));
    for (std::uint32_t r = 0; r < rows; ++r)
      for (TK_Tile* tile : column[r]) {
        if (!tile->material || !tile->material->enablePhysic) continue;
        // A linear search over a vector keeps the materials in the order they were first met;
        // ordering by pointer would make the result depend on memory addresses.
        auto it = std::find_if(materials_.begin(), materials_.end(),
                               [&](const auto& entry) { return entry.first == tile->material; });
        if (it == materials_.end()) {
          materials_.emplace_back(tile->material, std::vector<TK_Tile*>());
          it = materials_.end() - 1;
        }
        it->second.push_back(tile);
      }
  }
  room->created = true;
}

void TK_ShapeComposer::compose(std::vector<Outline>* outlines) {
  const double cellSize = mapOptions->cellSize;
  // The material's cells, points and polygons must last until the bodies are made, since
  // createPhysicPolygons() reads all three; only then may clearCells() give them back to their
  // pools.
  for (auto& [material, tiles] : materials_) {
    createCells(tiles);
    linkageCells();
    createPolygons();
    simplifyPolygons(polygons_);
    createPhysicPolygons(polygons_, cellSize, outlines);
    clearCells();
  }
}

void TK_ShapeComposer::createCells(const std::vector<TK_Tile*>& tiles) {
  // Places are stored column by column: with 20 rows, column 3 and row 5 is index 65, and
  // linkageCells() gets back 65 / 20 = 3 and 65 % 20 = 5.
  cells.assign(static_cast<std::size_t>(totalCols) * totalRows, nullptr);
  for (TK_Tile* tile : tiles) {
    if (tile->shapeIndex == 0 || tile->shapeIndex >= TK_TileShape::TOTAL_SHAPES) continue;
    auto [c, r] = placeOf(*tile, mapMode);
    if (c >= totalCols || r >= totalRows) continue;
    Cell* cell = composer::TK_Cell::create(tile);
    // The points are recorded before the place is checked, so those of a cell that is replaced
    // below are still given back by clearCells().
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(cell->pointCount()); ++i)
      points_.push_back(cell->getPoint(i));
    Cell*& slot = place(c, r);
    // When two tiles of one material share a place, the later one wins. The index is already in
    // `placed_`, so it is not added again, and the earlier tile takes no part in this pass.
    if (slot) {
      slot->dispose();
    } else {
      placed_.push_back(c * totalRows + r);
    }
    slot = cell;
  }
  // No ring can hold more different points than the pass made, so a walk that exceeds this number
  // is going round without reaching its start.
  passPoints_ = static_cast<std::uint32_t>(points_.size());
}

void TK_ShapeComposer::linkageCells() {
  for (std::uint32_t index : placed_) {
    Cell* cell = cells[index];
    const std::uint32_t c = index / totalRows, r = index % totalRows;
    // The border checks do more than guard the array: without them the place below the last row
    // would be row 0 of the next column, and unrelated cells would become neighbours.
    cell->leftCell = c > 0 ? place(c - 1, r) : nullptr;
    cell->rightCell = c + 1 < totalCols ? place(c + 1, r) : nullptr;
    cell->topCell = r > 0 ? place(c, r - 1) : nullptr;
    cell->bottomCell = r + 1 < totalRows ? place(c, r + 1) : nullptr;
  }
}

void TK_ShapeComposer::createPolygons() {
  // Seeds column by column, row by row: the order of the places' indices.
  std::sort(placed_.begin(), placed_.end());
  for (std::uint32_t index : placed_) {
    Cell* cell = cells[index];
    // The cell was already reached while an earlier seed was traced and belongs to that polygon.
    if (cell->added) continue;
    Polygon* polygon = composer::TK_Polygon::create(cell->point_1, cell->tile->material);
    cell->polygon = polygon;
    // unionCells() raises this flag while the polygon is traced, so it is lowered for each new
    // seed.
    polygonBroken_ = false;
    addCellToPolygon(cell, cell);
    polygons_.push_back(polygon);
    if (polygonBroken_) broken_.push_back(polygon);
  }
}

// Depth first, as a nested tracing would go: each cell's queue is traced in order, everything
// reached from a queued cell before the next one. An explicit stack keeps long chains of cells
// off the call stack.
void TK_ShapeComposer::addCellToPolygon(Cell* cell, Cell* prevCell) {
  struct Frame {
    Cell* cell;
    std::size_t begin;  // the cell's queue: queues[begin, end)
    std::size_t next;
    std::size_t end;
  };
  std::vector<Cell*> queues;
  std::vector<Frame> stack;
  // Takes the polygon from the cell that queued this one, joins its borders, and leaves the newly
  // found neighbours at the tail of `queues` as this frame's range.
  auto enter = [&](Cell* c, Cell* from) {
    c->polygon = from->polygon;
    c->added = true;
    c->polygon->cells.push_back(c);
    std::size_t begin = queues.size();
    traceCell(c, from, queues);
    stack.push_back({c, begin, begin, queues.size()});
  };
  // The seed is passed as its own predecessor: its polygon is already set, and no neighbour can
  // equal it, so none of its borders is skipped.
  enter(cell, prevCell);
  while (!stack.empty()) {
    Frame& frame = stack.back();
    if (frame.next < frame.end) {
      // Both values are copied and the frame is advanced before enter(), because enter() pushes to
      // `stack` and `queues` and may move their storage, leaving `frame` dangling.
      Cell* from = frame.cell;
      Cell* queued = queues[frame.next++];
      enter(queued, from);
    } else {
      // Deeper frames have already cut off their own ranges, so this frame's range is the tail and
      // shrinking to `begin` drops nothing else.
      queues.resize(frame.begin);
      stack.pop_back();
    }
  }
}

void TK_ShapeComposer::traceCell(Cell* c, Cell* from, std::vector<Cell*>& queue) {
  top = c->topCell;
  bottom = c->bottomCell;
  left = c->leftCell;
  right = c->rightCell;
  for (Direction direction : {Direction::Top, Direction::Bottom, Direction::Left, Direction::Right}) {
    Cell* n = nullptr;
    Side* own = nullptr;
    Side* facing = nullptr;
    switch (direction) {
      case Direction::Top: n = top, own = c->topSide, facing = n ? n->bottomSide : nullptr; break;
      case Direction::Bottom: n = bottom, own = c->bottomSide, facing = n ? n->topSide : nullptr; break;
      case Direction::Left: n = left, own = c->leftSide, facing = n ? n->rightSide : nullptr; break;
      case Direction::Right: n = right, own = c->rightSide, facing = n ? n->leftSide : nullptr; break;
    }
    // A join needs an open side on both cells. The border towards `from` is skipped because the
    // join that queued this cell already handled it.
    if (!own || !n || !facing || n == from) continue;
    bool vertical = direction == Direction::Top || direction == Direction::Bottom;
    if (!equalSides(own, facing, vertical)) continue;
    // Neighbours reached earlier are joined too, which closes loops of cells such as a 2 by 2
    // block, but they are not queued again. Setting `added` on queuing rather than on entry keeps
    // a cell out of two queues.
    unionCells(c, n, own, facing, direction);
    if (!n->added) {
      n->added = true;
      queue.push_back(n);
    }
  }
  top = bottom = left = right = nullptr;
}

bool TK_ShapeComposer::equalSides(const Side* a, const Side* b, bool vertical) {
  const Point *aA = a->pointA(), *aB = a->pointB(), *bA = b->pointA(), *bB = b->pointB();
  if (!aA || !aB || !bA || !bB) return false;
  // Checks only that the sides lie on the same border line. The top side of a cell in row 4 has y
  // 4, and the bottom side of the cell above has 3 + 1 = 4. Positions along the line are compared
  // by enableUnionPoints().
  return vertical ? aA->y == bB->y && aB->y == bA->y : aA->x == bB->x && aB->x == bA->x;
}

bool TK_ShapeComposer::enableUnionPoints(const Point* a, const Point* b, bool vertical) {
  return vertical ? a->x == b->x : a->y == b->y;
}

// Rings run the same way round, so a shared border is walked in opposite directions and A's start
// meets B's end. Take clockwise squares, A in row 1 and B above it in row 0: A's top runs (0,1) to
// (1,1), B's bottom (1,1) to (0,1). Afterwards A's (0,1) leads to B's (0,0), and B's (1,0) leads
// to A's (1,1), a single ring of 6 points.
void TK_ShapeComposer::unionCells(Cell* cellA, Cell* cellB, Side* sideA, Side* sideB, Direction side) {
  const bool vertical = side == Direction::Top || side == Direction::Bottom;
  Polygon* polygon = cellA->polygon;
  Point* aA = sideA->pointA();
  Point* aB = sideA->pointB();
  Point* bA = sideB->pointA();
  Point* bB = sideB->pointB();
  // Earlier joins around a corner may have left both cells with the very same point; that end is
  // already linked and must not be relinked to itself.
  const bool shared1 = aA == bB, shared2 = aB == bA;
  const bool coincide1 = enableUnionPoints(aA, bB, vertical);
  const bool coincide2 = enableUnionPoints(aB, bA, vertical);
  const bool wasAdded = cellB->added;
  // Two separate rings simply merge, but a cell already in the polygon is joined to its own ring,
  // which can cut part of that ring off. The length is therefore taken before and after.
  const std::int64_t before = wasAdded ? polygon->length(passPoints_) : 0;

  JoinLog log;
  if (!shared1) {
    bB = sideB->pointB();
    if (coincide1) {
      Point* after = bB->next;
      log.next(aA);
      aA->next = after;
      log.prev(after);
      after->prev = aA;
      log.slot(cellB, sideB->indexB);
      // B's slot now names A's point, so B's other side at this corner will join through the point
      // that is still on the ring. The replaced point stays in `points_` until the pass ends.
      sideB->setPointB(aA);
      if (polygon->firstPoint == bB) {
        log.first(polygon);
        polygon->firstPoint = aA;  // the point that takes its place keeps the ring's start on the ring
      }
    } else {
      // The ends lie apart on the border line, so both points stay and a new edge connects them.
      log.next(aA);
      aA->next = bB;
      log.prev(bB);
      bB->prev = aA;
    }
  }
  if (!shared2) {
    bA = sideB->pointA();
    aB = sideA->pointB();
    if (coincide2) {
      Point* before2 = bA->prev;
      log.prev(aB);
      aB->prev = before2;
      log.next(before2);
      before2->next = aB;
      log.slot(cellB, sideB->indexA);
      sideB->setPointA(aB);
      if (polygon->firstPoint == bA) {
        log.first(polygon);
        polygon->firstPoint = aB;
      }
    } else {
      log.prev(aB);
      aB->prev = bA;
      log.next(bA);
      bA->next = aB;
    }
  }
  if (wasAdded) {
    const std::int64_t after = polygon->length(passPoints_);
    // A ring that no longer leads back to its first point is taken back as well.
    if (before - after > 4 || after > passPoints_) log.undo();
    // The ring was already open before this join, so undoing cannot repair it; the polygon is
    // marked and gets its body from the cells' shapes.
    if (before > passPoints_) polygonBroken_ = true;
  }

  // The borders are closed even when the links were undone, so no pair is tried twice. The
  // pointers must be cleared because the sides return to the pool below, and a cell's dispose()
  // would otherwise release a side that may be in use elsewhere.
  switch (side) {
    case Direction::Top: cellA->topSide = nullptr, cellB->bottomSide = nullptr; break;
    case Direction::Bottom: cellA->bottomSide = nullptr, cellB->topSide = nullptr; break;
    case Direction::Left: cellA->leftSide = nullptr, cellB->rightSide = nullptr; break;
    case Direction::Right: cellA->rightSide = nullptr, cellB->leftSide = nullptr; break;
  }
  sideA->dispose();
  sideB->dispose();
}

void TK_ShapeComposer::simplifyPolygons(std::vector<Polygon*>& polygons) {
  for (Polygon* polygon : polygons) {
    Point* first = polygon->firstPoint;
    std::uint32_t steps = 0;
    // The walk starts after the first point and ends on it, so that point is never removed and
    // stays a valid start for readOutline().
    for (Point* p = first->next; p != first;) {
      if (++steps > passPoints_) {
        broken_.push_back(polygon);
        break;
      }
      Point* q = p->prev;
      Point* r = p->next;
      // A point goes when it lies on a straight column or row with its neighbours, halfway along a
      // slope, as (1,1) between (0,0) and (2,2), or at the tip of a spike whose two neighbours
      // coincide.
      const bool remove = (p->x == q->x && q->x == r->x) || (p->y == q->y && q->y == r->y) ||
                          (p->x - q->x == r->x - p->x && p->y - q->y == r->y - p->y) || (q->x == r->x && q->y == r->y);
      if (remove) {
        q->next = r;
        r->prev = q;
      }
      // A removed point keeps its own links and is not released here; `r` was read beforehand, and
      // its `prev` already skips the removed point.
      p = r;
    }
  }
}

bool TK_ShapeComposer::readOutline(const Polygon& polygon, double cellSize, Outline& out) const {
  out.clear();
  const Point* first = polygon.firstPoint;
  const Point* p = first;
  do {
    // On failure `out` keeps the points read so far, and the caller must not use them as a closed
    // outline.
    if (out.size() > passPoints_) return false;
    out.push_back({p->x * cellSize, p->y * cellSize});
    p = p->next;
  } while (p != first);
  return true;
}

void TK_ShapeComposer::createPhysicPolygons(std::vector<Polygon*>& polygons, double cellSize,
                                            std::vector<Outline>* outlines) {
  Outline points;
  for (Polygon* polygon : polygons) {
    // readOutline() stands first so that `points` is refilled for every polygon; `broken_` then
    // adds the polygons marked during tracing or simplifying.
    bool broken = !readOutline(*polygon, cellSize, points) ||
                  std::find(broken_.begin(), broken_.end(), polygon) != broken_.end();
    if (!debugMode) {
      physics::BodyPtr body = getPhysicBody(points, *polygon->material, *polygon, cellSize, broken);
      TK_TileBody* wrapper = TK_TileBody::create(body);
      wrapper->tiles.clear();
      wrapper->tiles.reserve(polygon->cells.size());
      for (Cell* cell : polygon->cells) {
        TK_Tile* tile = cell->tile;
        tile->body = wrapper;
        tile->hasBody = true;
        wrapper->tiles.push_back(tile);
      }
      // This is the address of the wrapper's own list, not a copy, so it holds only while the
      // wrapper lives.
      body->userData().extra = &wrapper->tiles;
    }
    if (outlines) outlines->push_back(points);
  }
}

physics::BodyPtr TK_ShapeComposer::getPhysicBody(std::span<const physics::Vec2> points, const TK_Material& material,
                                                 const Polygon& polygon, double cellSize, bool broken) const {
  physics::BodyPtr body =
      physics::Body::create(material.isKinematic ? physics::BodyType::Kinematic : physics::BodyType::Static);
  physics::ConvexSplit::Result split;
  // For a broken outline the split is skipped, relying on a fresh Result not being `ok`, so the
  // cells' shapes are used just as after a failed split.
  if (!broken) split = physics::ConvexSplit::split(points);
  if (!split.ok) {
    // The cells' own shapes cover the tiles exactly whatever became of the outline.
    split.pieces.clear();
    for (const Cell* cell : polygon.cells) {
      std::vector<physics::Vec2> ring = TK_TileShapePoints::getPhysicShape(cell->tile->shapeIndex, cellSize);
      // Moves the shape from its tile to the map: with cell size 10, a point (10,0) of the cell at
      // column 3, row 2 becomes (40,20).
      for (physics::Vec2& v : ring) v = {v.x + cell->col * cellSize, v.y + cell->row * cellSize};
      split.pieces.push_back(std::move(ring));
    }
  }
  for (const auto& piece : split.pieces) {
    physics::Shape& shape = body->addPolygon(piece, material.physicMaterial);
    // The flags belong to shapes, not to the body, so each piece must get them or parts of the
    // ground would behave differently.
    shape.setSensor(material.isSensor);
    shape.setFluid(material.isFluid);
  }
  body_data::set(*body, body_data::IS_GROUND, true);
  if (material.physicCbType) body->addCallbackType(*material.physicCbType);
  return body;
}

// Visits only the occupied places instead of the whole grid. Points are released through
// `points_`, since joins and simplifying take some off every ring. All lists end empty, so a
// second call, as from the destructor, does nothing.
void TK_ShapeComposer::clearCells() {
  for (std::uint32_t index : placed_) {
    if (index < cells.size() && cells[index]) {
      cells[index]->dispose();
      cells[index] = nullptr;
    }
  }
  placed_.clear();
  for (Point* point : points_) point->dispose();
  points_.clear();
  for (Polygon* polygon : polygons_) polygon->recycle();
  polygons_.clear();
  broken_.clear();
  passPoints_ = 0;
}

}  // namespace tavik
