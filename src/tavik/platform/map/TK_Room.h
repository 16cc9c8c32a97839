#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tavik/platform/display/TK_DynamicBackground.h"
#include "tavik/platform/map/TK_RoomSettings.h"
#include "tavik/platform/pools/Pooled.h"
#include "tavik/platform/utils/PropertyTable.h"

namespace tavik {

class TK_Layer;
class TK_Tile;
class TK_View;

// One room of the map: its cell in the room grid and its position (px), its cells of tile stacks
// ([col][row], bottom tile first), its optional background view, its settings and whether its
// tile physics is built. Level variables reach its settings ("settings.disabled"). Pooled:
// create() and dispose(); dispose() releases every tile.
class TK_Room : public Pooled<TK_Room>, public PropertyTarget {
 public:
  using Stack = std::vector<TK_Tile*>;

  // engine-internal: the room selected in editor mode, or null.
  static TK_Room* selectedRoom;

  static TK_Room* create(std::uint32_t col, std::uint32_t row);
  // Sets the cell and makes a new settings record.
  void constructor(std::uint32_t col, std::uint32_t row);
  void initPosition(std::uint32_t roomWidth, std::uint32_t roomHeight);
  // The room's size in cells and its cols x rows grid of empty stacks.
  void initTiles(std::uint32_t cols, std::uint32_t rows);
  // Releases every tile (the stacks are dropped whole), the background view and the settings,
  // and returns the room to its pool; a second call does nothing.
  void dispose();
  // Releases the body of every tile that has one (a shared body once); `hasBody` stays.
  void clearPhysic();

  // Cells outside the room are ignored by addTile and removeTile and give null elsewhere.
  void addTile(std::uint32_t col, std::uint32_t row, TK_Tile* tile);
  void removeTile(std::uint32_t col, std::uint32_t row, TK_Tile* tile);
  // The lowest tile of the cell whose material draws on `layer`.
  TK_Tile* getTileByLayer(std::uint32_t col, std::uint32_t row, const TK_Layer* layer) const;
  // The lowest tile of the cell with a body.
  TK_Tile* getTileWithPhysic(std::int32_t col, std::int32_t row) const;
  bool existTile(std::int64_t col, std::int64_t row) const;
  const Stack* stack(std::uint32_t col, std::uint32_t row) const;

  std::uint32_t cols() const { return _cols; }
  std::uint32_t rows() const { return _rows; }
  const std::string& backgroundName() const { return _backgroundName; }
  // Stores the name (null keeps the stored one) and makes the background view again: none for
  // "None", a new dynamic background for a class that directly extends TK_DynamicBackground,
  // else a sprite view of the picture class; the view is placed at (x, y). The class registry's
  // and the asset store's errors pass through, with the name and `hasBackground` already set.
  void setBackgroundName(const std::optional<std::string>& name);
  // "room_" col "_" row.
  std::string toString() const;
  // The name last written, else toString().
  std::string name() const;
  void setName(const std::string& name);
  bool selected() const { return _selected; }
  // In editor mode the room becomes the only selected one.
  void setSelected(bool v);
  // col ":" row, e.g. "3:2".
  std::string id() const;

  bool setProperty(std::string_view name, const PropertyValue& value) override;
  PropertyTarget* propertyMember(std::string_view name) override;

  std::int32_t x = 0, y = 0;
  std::uint32_t col = 0, row = 0;
  std::vector<std::vector<Stack>> tiles;
  bool isAdded = false;
  bool hasBackground = false;
  TK_View* view = nullptr;
  bool editorMode = false;
  std::unique_ptr<TK_RoomSettings> settings;
  bool created = false;
  TK_Room* next = nullptr;
  TK_Room* prev = nullptr;

  // engine-internal
  bool _selected = false;
  std::uint32_t _cols = 0, _rows = 0;
  std::int32_t nextCol = -1, nextRow = -1;
  bool changed() const { return nextCol != -1 || nextRow != -1; }

 private:
  friend class Pooled<TK_Room>;
  TK_Room() = default;
  void dropBackground();

  std::optional<std::string> _name;
  std::string _backgroundName = "None";
  ViewPtr<TK_DynamicBackground> ownedView_;  // `view` when it is a dynamic background
};

}  // namespace tavik
