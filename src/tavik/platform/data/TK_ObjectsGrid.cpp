/*
 * Files objects by the cells their bounds touch, so area work visits a few cells rather than the
 * whole map. init() builds the cell lists, setObject() and removeObjectsFromBounds() reach them
 * through forCells(), and whole-grid queries rest on getAllObjects(), which drops the duplicates
 * of objects filed in several cells. clear() leaves null slots until init() builds new lists.
 */
#include "tavik/platform/data/TK_ObjectsGrid.h"

#include <cmath>
#include <unordered_set>

#include "runtime/Numbers.h"
#include "tavik/platform/data/TK_Bounds.h"
#include "tavik/platform/data/TK_CellPoint.h"
#include "tavik/platform/data/TK_MapOptions.h"
#include "tavik/platform/map/TK_Map.h"
#include "tavik/platform/map/TK_Room.h"
#include "tavik/platform/objects/TK_GameObject.h"

namespace tavik {

TK_ObjectsGrid::TK_ObjectsGrid(const TK_MapOptions& mapOptions)
    : cellWidth(runtime::toUint32(mapOptions.objectsCellSize ? mapOptions.objectsCellSize->width : 0)),
      cellHeight(runtime::toUint32(mapOptions.objectsCellSize ? mapOptions.objectsCellSize->height : 0)),
      mapOptions_(mapOptions) {}

namespace {
// Unlinks the cell's pointers; they stay with their objects, which give them back.
void unlinkCells(std::vector<std::vector<std::unique_ptr<TK_PointerList>>>& cells) {
  for (auto& column : cells)
    for (auto& list : column)
      if (list)
        while (TK_ObjectPointer* p = list->firstItem) list->removeItem(p);
}
}  // namespace

TK_ObjectsGrid::~TK_ObjectsGrid() { unlinkCells(objects); }

void TK_ObjectsGrid::init(const TK_Map& map) {
  // Must come before objects.clear() destroys the lists, or surviving pointers would name a dead
  // list in `list`.
  unlinkCells(objects);
  double width = static_cast<double>(map.cols) * mapOptions_.roomWidth;
  double height = static_cast<double>(map.rows) * mapOptions_.roomHeight;
  // Rounding up keeps a partial last cell: 3 rooms of 640 px with 500 px cells need 1920 / 500 =
  // 3.84, so 4 columns. A cell width of 0 gives no columns.
  cols = cellWidth ? static_cast<std::uint32_t>(std::ceil(width / cellWidth)) : 0;
  rows = cellHeight ? static_cast<std::uint32_t>(std::ceil(height / cellHeight)) : 0;
  objects.clear();
  objects.resize(cols);
  for (auto& column : objects) {
    column.reserve(rows);
    for (std::uint32_t r = 0; r < rows; ++r) column.push_back(std::make_unique<TK_PointerList>());
  }
}

TK_PointerList* TK_ObjectsGrid::cell(std::uint32_t col, std::uint32_t row) const {
  if (col >= objects.size() || row >= objects[col].size()) return nullptr;
  return objects[col][row].get();
}

template <class F>
void TK_ObjectsGrid::forCells(const TK_Bounds& b, F&& visit) const {
  if (!cellWidth || !cellHeight) return;
  // Both ends are inclusive: left 90 and right 200 with 100 px cells visit columns 0 to 2.
  // create() raises negative cells to 0, so bounds reaching past the left or top edge start at the
  // first cell.
  TK_CellPoint* first = TK_CellPoint::create(static_cast<double>(b.left) / cellWidth,
                                             static_cast<double>(b.top) / cellHeight);
  TK_CellPoint* last = TK_CellPoint::create(static_cast<double>(b.right) / cellWidth,
                                            static_cast<double>(b.bottom) / cellHeight);
  for (std::int32_t c = first->col; c <= last->col && c < static_cast<std::int32_t>(cols); ++c)
    for (std::int32_t r = first->row; r <= last->row && r < static_cast<std::int32_t>(rows); ++r)
      if (TK_PointerList* list = cell(static_cast<std::uint32_t>(c), static_cast<std::uint32_t>(r))) visit(*list);
  first->dispose();
  last->dispose();
}

void TK_ObjectsGrid::setObject(TK_GameObject* object) {
  if (!object || !object->bounds) return;
  // A node has one set of links, so each cell needs its own pointer from getPointer().
  forCells(*object->bounds, [object](TK_PointerList& list) { list.addItem(object->getPointer()); });
}

void TK_ObjectsGrid::removeObjectsFromBounds(TK_Bounds* area) {
  if (!area) return;
  forCells(*area, [area](TK_PointerList& list) {
    for (TK_ObjectPointer* p = list.firstItem; p;) {
      // Read before destructor(), which may dispose p and so clear its links.
      TK_ObjectPointer* next = p->next;
      TK_GameObject* object = p->object;
      if (object && object->hasView()) {
        double x = object->x(), y = object->y();
        // The cells only narrow the search; an object in a touched cell can still stand outside
        // the area.
        if (area->left <= x && x <= area->right && area->top <= y && y <= area->bottom) {
          object->destructor();
        }
      }
      p = next;
    }
  });
  area->dispose();
}

std::vector<TK_GameObject*> TK_ObjectsGrid::getAllObjects() const {
  std::vector<TK_GameObject*> out;
  std::unordered_set<const TK_GameObject*> seen;
  for (const auto& column : objects)
    for (const auto& list : column) {
      if (!list) continue;
      for (TK_ObjectPointer* p = list->firstItem; p; p = p->next)
        if (p->object && seen.insert(p->object).second) out.push_back(p->object);
    }
  return out;
}

std::unique_ptr<std::vector<TK_GameObject*>> TK_ObjectsGrid::getObjectsFromRoom(const TK_Room* room) const {
  if (!room) return nullptr;
  auto out = std::make_unique<std::vector<TK_GameObject*>>();
  for (TK_GameObject* object : getAllObjects()) {
    if (!object->hasView()) continue;
    // With rooms 640 px wide, x 639 falls in column 0 and x 640 in column 1.
    double col = std::trunc(object->x() / mapOptions_.roomWidth);
    double row = std::trunc(object->y() / mapOptions_.roomHeight);
    if (col == room->col && row == room->row) out->push_back(object);
  }
  return out;
}

void TK_ObjectsGrid::clear() {
  // The vector is a snapshot, so destroying objects cannot upset a walk over the cell lists.
  for (TK_GameObject* object : getAllObjects()) object->destructor();
  for (auto& column : objects)
    for (auto& list : column) {
      if (list) list->removeAll();
      list.reset();
    }
}

}  // namespace tavik
