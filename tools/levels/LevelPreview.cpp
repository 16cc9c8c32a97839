/*
 * Draws a level document as a PNG picture. drawLevelPreview works out the terrain and the block of
 * rooms to show, paints sky, tiles and objects from back to front, lays outlines, room names and
 * the hero's start over them, and writes the file. Pictures come from an SVG directory through
 * Art, which loads each once, and Painter falls back to plain shapes and markers. The outlines
 * come from composedOutlines, which fills bare rooms with the same tiles and runs TK_ShapeComposer
 * on them.
 */
#include "levels/LevelPreview.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>

#include "levels/LevelGeometry.h"
#include "levels/LevelVocabulary.h"
#include "runtime/Errors.h"
#include "tavik/platform/constatns/TK_TileShape.h"
#include "tavik/platform/constatns/TK_TileShapePoints.h"
#include "tavik/platform/constatns/TK_TilesComposing.h"
#include "tavik/platform/data/TK_MapOptions.h"
#include "tavik/platform/map/TK_Material.h"
#include "tavik/platform/map/TK_MaterialCodes.h"
#include "tavik/platform/map/TK_Room.h"
#include "tavik/platform/map/TK_Tile.h"
#include "tavik/platform/map/composer/TK_ShapeComposer.h"

namespace leveltools {
namespace {

using tavik::TK_TileShape;

// Bare rooms of tiles (no views, no bodies) for the shape composer; disposed with the set.
class ComposerRooms {
 public:
  explicit ComposerRooms(std::uint32_t cols, std::uint32_t rows) : grid_(cols, std::vector<tavik::TK_Room*>(rows, nullptr)) {
    options_.roomCols = ROOM_COLS;
    options_.roomRows = ROOM_ROWS;
    options_.cellSize = CELL;
    options_.tilesComposing = tavik::TK_TilesComposing::HORISONTAL;
    options_.init();
    for (char letter : std::string("ABCDEFG")) {
      const MaterialRule* rule = findMaterial(letter);
      bool physics = letter == 'A' || letter == 'C' || letter == 'E' || letter == 'G';
      materials_.emplace(letter, std::make_unique<tavik::TK_Material>(rule ? rule->name : "Ground",
                                                                       std::string(1, letter), physics));
    }
  }
  // Rooms are disposed in the body, before the members are destroyed, because their tiles were
  // created with raw pointers to the materials in materials_.
  ~ComposerRooms() {
    for (tavik::TK_Room* room : walls_) room->dispose();
    for (auto& column : grid_)
      for (tavik::TK_Room* room : column)
        if (room) room->dispose();
  }
  ComposerRooms(const ComposerRooms&) = delete;
  ComposerRooms& operator=(const ComposerRooms&) = delete;

  // Creates an empty room and keeps it for disposal. A room that is no wall must lie within the
  // grid and be the first for its cell, since the slot is overwritten without a check.
  tavik::TK_Room* room(std::uint32_t col, std::uint32_t row, bool wall) {
    tavik::TK_Room* room = tavik::TK_Room::create(col, row);
    room->initTiles(ROOM_COLS, ROOM_ROWS);
    room->initPosition(static_cast<std::uint32_t>(ROOM_WIDTH), static_cast<std::uint32_t>(ROOM_HEIGHT));
    (wall ? walls_.emplace_back(room) : grid_[col][row]) = room;
    return room;
  }
  void tile(tavik::TK_Room* room, std::uint32_t col, std::uint32_t row, char material, std::uint32_t shape,
            std::uint32_t variant) {
    auto it = materials_.find(material);
    if (it == materials_.end() || shape == 0) return;
    tavik::TK_Tile* tile = tavik::TK_Tile::create(it->second.get(), room, shape, variant);
    tile->setPosition(col, row, options_);
    room->addTile(col, row, tile);
  }

  std::vector<std::vector<physics::Vec2>> compose() {
    std::vector<tavik::TK_ShapeComposer::Outline> outlines;
    tavik::TK_ShapeComposer composer;
    composer.composeMap(grid_, options_, static_cast<std::int32_t>(grid_.size()),
                        grid_.empty() ? 0 : static_cast<std::int32_t>(grid_[0].size()), true, &outlines);
    // The grid is composed as one map; wall rooms follow one by one, so their outlines come last
    // in the result.
    for (tavik::TK_Room* wall : walls_)
      for (auto& o : composer.composeRoom(wall, options_, true)) outlines.push_back(std::move(o));
    return outlines;
  }

 private:
  tavik::TK_MapOptions options_;
  std::map<char, std::unique_ptr<tavik::TK_Material>> materials_;
  std::vector<std::vector<tavik::TK_Room*>> grid_;
  std::vector<tavik::TK_Room*> walls_;
};

// The library's pictures, loaded once each; a missing one is remembered as missing.
class Art {
 public:
  explicit Art(std::filesystem::path dir) : dir_(std::move(dir)) {}
  ~Art() {
    for (auto& [name, handle] : handles_)
      if (handle) g_object_unref(handle);
  }
  Art(const Art&) = delete;
  Art& operator=(const Art&) = delete;

  // Draws the picture with its registration point (the SVG origin) at the current origin.
  bool draw(cairo_t* cr, const std::string& name) {
    RsvgHandle* handle = load(name);
    if (!handle) return false;
    gboolean hasWidth = false, hasHeight = false, hasViewBox = false;
    RsvgLength width{}, height{};
    RsvgRectangle box{};
    rsvg_handle_get_intrinsic_dimensions(handle, &hasWidth, &width, &hasHeight, &height, &hasViewBox, &box);
    // Without a view box nothing is drawn and the caller falls back, but the name does not join
    // missing().
    if (!hasViewBox) return false;
    // The viewport equals the view box, so one SVG unit becomes one unit of the current space and
    // the SVG origin stays at the current origin. A view box of -35 -35 70 70 paints from -35 to
    // 35 both ways.
    RsvgRectangle viewport{box.x, box.y, box.width, box.height};
    return rsvg_handle_render_document(handle, cr, &viewport, nullptr);
  }
  bool has(const std::string& name) { return load(name) != nullptr; }
  const std::vector<std::string>& missing() const { return missing_; }

 private:
  RsvgHandle* load(const std::string& name) {
    auto it = handles_.find(name);
    if (it != handles_.end()) return it->second;
    GError* error = nullptr;
    std::filesystem::path path = dir_ / (name + ".svg");
    RsvgHandle* handle = dir_.empty() ? nullptr : rsvg_handle_new_from_file(path.c_str(), &error);
    if (error) g_error_free(error);
    if (!handle) missing_.push_back(name);
    handles_[name] = handle;
    return handle;
  }

  std::filesystem::path dir_;
  // One owned reference per name; null records a failed load, so a missing file is tried and
  // reported only once.
  std::map<std::string, RsvgHandle*> handles_;
  std::vector<std::string> missing_;
};

struct Tile {
  double x, y;  // world px of the cell's top-left corner
  std::uint32_t cellCol, cellRow;
  char material;
  std::uint32_t shape, variant;
};

// The ring is given in fractions of a cell and only added to the path, for the caller to fill. The
// shape indexes the table unchecked; shapeOfCode keeps it in range.
void shapePath(cairo_t* cr, double x, double y, std::uint32_t shape) {
  auto ring = tavik::TK_TileShapePoints::POINTS[shape].view();
  for (std::size_t i = 0; i < ring.size(); ++i) {
    double px = x + ring[i].x * CELL, py = y + ring[i].y * CELL;
    i == 0 ? cairo_move_to(cr, px, py) : cairo_line_to(cr, px, py);
  }
  cairo_close_path(cr);
}

void label(cairo_t* cr, double x, double y, const std::string& text, double size, double r, double g, double b) {
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, size);
  cairo_text_extents_t e;
  cairo_text_extents(cr, text.c_str(), &e);
  // x is the middle of the text and y its baseline. The bearing is the gap between the pen and the
  // first ink: with x 100, width 40 and bearing 2 the pen starts at 78 and the ink runs from 80 to
  // 120.
  cairo_move_to(cr, x - e.width / 2 - e.x_bearing, y);
  cairo_text_path(cr, text.c_str());
  cairo_set_source_rgba(cr, 0.1, 0.07, 0.04, 0.85);
  cairo_set_line_width(cr, size / 5);
  cairo_stroke_preserve(cr);
  cairo_set_source_rgb(cr, r, g, b);
  cairo_fill(cr);
}

class Painter {
 public:
  Painter(cairo_t* cr, Art& art) : cr_(cr), art_(art) {}

  void tile(const Tile& t) {
    static const std::set<std::uint32_t> squares{TK_TileShape::RC1, TK_TileShape::ADV_RC};
    const std::string shapeName = TK_TileShape::getName(t.shape);
    std::string picture;
    switch (t.material) {
      case 'A':
      case 'C':
        // Square ground ignores the variant of its code and takes its picture from the cell: cell
        // 4,3 gives 7 % 3 + 1 = 2, so Ground_RC1_2. Square tiles side by side in a room therefore
        // differ.
        picture = squares.count(t.shape) ? "Ground_RC1_" + std::to_string((t.cellCol + t.cellRow) % 3 + 1)
                                         : "Ground_" + shapeName + "_1";
        break;
      case 'G':
        picture = "Ground_RC1_" + std::to_string(t.variant % 3 + 1);
        break;
      case 'D':
        picture = "GroundBack_RC1_" + std::to_string(t.variant % 2 + 1);
        break;
      case 'E':
        picture = "Spikes_" + shapeName;
        break;
      case 'F':
        // The texture must be painted before the translate below, as it is laid out in world
        // coordinates. It covers the full cell; a square tile needs no more and leaves the picture
        // name empty.
        texture(t);
        if (!squares.count(t.shape)) picture = "GroundBack_" + shapeName + "_" + std::to_string(t.variant % 3 + 1);
        break;
      default:
        break;
    }
    cairo_save(cr_);
    // The picture is painted into a group first, so that its overlapping parts fade as one when
    // the group is laid down with alpha 0.55. Popping the group also undoes the translate made
    // inside it.
    if (t.material == 'G') cairo_push_group(cr_);
    cairo_translate(cr_, t.x, t.y);
    bool drawn = !picture.empty() && art_.draw(cr_, picture);
    // F is left out because the texture is already in place and the plain shape would cover it.
    if (!drawn && t.material != 'F') {
      shapePath(cr_, 0, 0, t.shape);
      cairo_set_source_rgb(cr_, 0.72, 0.44, 0.22);
      cairo_fill(cr_);
    }
    if (t.material == 'G') {
      cairo_pop_group_to_source(cr_);
      cairo_paint_with_alpha(cr_, 0.55);
    }
    cairo_restore(cr_);
  }

  void picture(const std::string& name, double x, double y, bool flipH, bool flipV, double rotation,
               const std::string& fallback) {
    cairo_save(cr_);
    // Cairo applies the last call first: the picture is flipped about its own axes, then turned
    // clockwise by the degrees given, then moved to x, y.
    cairo_translate(cr_, x, y);
    cairo_rotate(cr_, rotation * M_PI / 180);
    cairo_scale(cr_, flipH ? -1 : 1, flipV ? -1 : 1);
    bool drawn = art_.draw(cr_, name);
    cairo_restore(cr_);
    // Drawn after the restore, so that the marker and its text are neither turned nor mirrored.
    if (!drawn) marker(x, y, fallback.empty() ? name : fallback);
  }

  void marker(double x, double y, const std::string& text) {
    cairo_save(cr_);
    cairo_rectangle(cr_, x - 30, y - 30, 60, 60);
    cairo_set_source_rgba(cr_, 0.55, 0.35, 0.85, 0.55);
    cairo_fill_preserve(cr_);
    cairo_set_source_rgb(cr_, 0.23, 0.15, 0.09);
    cairo_set_line_width(cr_, 3);
    cairo_stroke(cr_);
    label(cr_, x, y + 6, text, 14, 1, 1, 1);
    cairo_restore(cr_);
  }

 private:
  void texture(const Tile& t) {
    // Rendered to a surface once, at the first F tile, and reused for the rest. Without the
    // picture each cell gets a flat colour.
    if (!textureSurface_ && art_.has("GroundTexture")) {
      textureSurface_.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 350, 245));
      cairo_t* tc = cairo_create(textureSurface_.get());
      art_.draw(tc, "GroundTexture");
      cairo_destroy(tc);
    }
    cairo_save(cr_);
    cairo_rectangle(cr_, t.x, t.y, CELL, CELL);
    if (textureSurface_) {
      // The pattern is fixed to world 0,0 and repeats every 350 px across and 245 px down, so the
      // texture runs on from cell to cell without a new start. A cell at x 420 shows it from 70
      // on.
      cairo_pattern_t* pattern = cairo_pattern_create_for_surface(textureSurface_.get());
      cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
      cairo_set_source(cr_, pattern);
      cairo_fill(cr_);
      cairo_pattern_destroy(pattern);
    } else {
      cairo_set_source_rgb(cr_, 0.43, 0.26, 0.19);
      cairo_fill(cr_);
    }
    cairo_restore(cr_);
  }

  struct SurfaceFree {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
  };
  cairo_t* cr_;
  Art& art_;
  std::unique_ptr<cairo_surface_t, SurfaceFree> textureSurface_;
};

std::vector<Tile> tilesOf(const LevelTerrain& terrain) {
  std::vector<Tile> out;
  // Order matters: tiles are later painted in list order, so the codes of a stack go in bottom
  // first, and wall tiles come after all document tiles.
  for (const auto& [cell, room] : terrain.rooms())
    for (std::uint32_t c = 0; c < ROOM_COLS; ++c)
      for (std::uint32_t r = 0; r < ROOM_ROWS; ++r)
        for (const std::string& code : room.at(c, r))
          out.push_back({cell.col * ROOM_WIDTH + c * CELL, cell.row * ROOM_HEIGHT + r * CELL, c, r, code[0],
                         shapeOfCode(code), std::min(tavik::TK_MaterialCodes::getIndex(code.substr(2, 1)), 51u)});
  for (const WallRoom& wall : terrain.wallRooms())
    for (const CellRef& t : wall.tiles)
      out.push_back({wall.cell.col * ROOM_WIDTH + t.col * CELL, wall.cell.row * ROOM_HEIGHT + t.row * CELL, t.col,
                     t.row, 'C', TK_TileShape::ADV_RC, (t.col + t.row) % 3});
  return out;
}

}  // namespace

std::vector<std::vector<physics::Vec2>> composedOutlines(const tavik::LevelDocument& document) {
  LevelTerrain terrain(document);
  ComposerRooms rooms(document.cols, document.rows);
  for (const auto& [cell, tiles] : terrain.rooms()) {
    // The composer's grid has only cols x rows slots. Wall rooms need no such test, because
    // buildWalls adds them within the grid.
    if (cell.col >= document.cols || cell.row >= document.rows) continue;
    tavik::TK_Room* room = rooms.room(cell.col, cell.row, false);
    for (std::uint32_t c = 0; c < ROOM_COLS; ++c)
      for (std::uint32_t r = 0; r < ROOM_ROWS; ++r)
        for (const std::string& code : tiles.at(c, r))
          rooms.tile(room, c, r, code[0], shapeOfCode(code),
                     std::min(tavik::TK_MaterialCodes::getIndex(code.substr(2, 1)), 51u));
  }
  for (const WallRoom& wall : terrain.wallRooms()) {
    tavik::TK_Room* room = rooms.room(wall.cell.col, wall.cell.row, true);
    for (const CellRef& t : wall.tiles) rooms.tile(room, t.col, t.row, 'C', TK_TileShape::ADV_RC, (t.col + t.row) % 3);
  }
  return rooms.compose();
}

PreviewResult drawLevelPreview(const tavik::LevelDocument& document, const PreviewOptions& options,
                               const std::filesystem::path& png) {
  PreviewResult result;
  result.scale = std::clamp(options.scale, 0.05, 2.0);
  LevelTerrain terrain(document);

  // The minimum starts above every cell and the maximum at 0, so with no room at all minCol stays
  // above maxCol, which the test below turns into an error.
  std::uint32_t minCol = ~0u, minRow = ~0u, maxCol = 0, maxRow = 0;
  auto extend = [&](std::uint32_t c, std::uint32_t r) {
    minCol = std::min(minCol, c);
    minRow = std::min(minRow, r);
    maxCol = std::max(maxCol, c);
    maxRow = std::max(maxRow, r);
  };
  for (const tavik::LevelRoom& room : document.rooms) extend(room.col, room.row);
  for (const WallRoom& wall : terrain.wallRooms()) extend(wall.cell.col, wall.cell.row);
  if (minCol > maxCol) throw runtime::Error(document.name + ": the level has no room to draw");
  result.originX = minCol * ROOM_WIDTH;
  result.originY = minRow * ROOM_HEIGHT;
  const double worldWidth = (maxCol - minCol + 1) * ROOM_WIDTH, worldHeight = (maxRow - minRow + 1) * ROOM_HEIGHT;
  result.width = static_cast<int>(std::ceil(worldWidth * result.scale));
  result.height = static_cast<int>(std::ceil(worldHeight * result.scale));
  // Checked before the surface is allocated. A picture of 9000 x 8000 px passes the side limit,
  // but its 72,000,000 pixels exceed the 67,108,864 allowed.
  if (result.width > 16384 || result.height > 16384 ||
      static_cast<double>(result.width) * result.height > 64.0 * 1024 * 1024)
    throw runtime::Error(document.name + ": the picture would be " + std::to_string(result.width) + " x " +
                         std::to_string(result.height) + " px; choose a smaller --scale");

  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, result.width, result.height);
  cairo_t* cr = cairo_create(surface);
  // From here on all drawing is in world px: a point is moved by the origin, then scaled. With
  // scale 0.5 and origin 700 a world x of 1050 lands at 175.
  cairo_scale(cr, result.scale, result.scale);
  cairo_translate(cr, -result.originX, -result.originY);

  // Sky of the level's background, top to bottom.
  bool second = document.commonBackground == "GameBackground_2";
  cairo_pattern_t* sky = cairo_pattern_create_linear(0, result.originY, 0, result.originY + worldHeight);
  cairo_pattern_add_color_stop_rgb(sky, 0, second ? 0.18 : 0.27, second ? 0.62 : 0.70, second ? 0.86 : 0.93);
  cairo_pattern_add_color_stop_rgb(sky, 1, second ? 1.0 : 0.77, second ? 0.89 : 0.93, second ? 0.70 : 1.0);
  cairo_rectangle(cr, result.originX, result.originY, worldWidth, worldHeight);
  cairo_set_source(cr, sky);
  cairo_fill(cr);
  cairo_pattern_destroy(sky);

  // Wall rooms are shaded: they are the builder's, not the document's.
  for (const WallRoom& wall : terrain.wallRooms()) {
    cairo_rectangle(cr, wall.cell.col * ROOM_WIDTH, wall.cell.row * ROOM_HEIGHT, ROOM_WIDTH, ROOM_HEIGHT);
    cairo_set_source_rgba(cr, 0.2, 0.2, 0.25, 0.28);
    cairo_fill(cr);
  }

  Art art(options.artDir);
  Painter painter(cr, art);
  std::vector<Tile> tiles = tilesOf(terrain);
  // Each call walks the full list and keeps its order. A letter named in none of the calls below
  // is not painted.
  auto drawTiles = [&](std::initializer_list<char> materials) {
    for (const Tile& t : tiles)
      if (std::find(materials.begin(), materials.end(), t.material) != materials.end()) painter.tile(t);
  };
  auto drawObjects = [&](const char* layerName) {
    for (const tavik::LevelRoom& room : document.rooms)
      for (const tavik::LevelLayer& layer : room.layers) {
        if (layer.name != layerName) continue;
        for (const tavik::LevelObject& o : layer.objects) {
          // The fraction of a position is dropped before the room's offset is added: 630.9 becomes
          // 630.
          double x = room.col * ROOM_WIDTH + std::trunc(o.x), y = room.row * ROOM_HEIGHT + std::trunc(o.y);
          bool flipH = o.flip && o.flip->horisontal.value_or(false);
          bool flipV = o.flip && o.flip->vertical.value_or(false);
          double rotation = o.rotation.value_or(0);
          if (o.type == "sprite_object") {
            painter.picture(o.className, x, y, flipH, flipV, rotation, "");
          } else if (o.className == "Chest") {
            // The chest is made of two pictures, 8 px below and 22 px above its position; its flip
            // and rotation are not applied.
            painter.picture("ChestSprite", x, y + 8, false, false, 0, "Chest");
            painter.picture("ChestTopSprite", x, y - 22, false, false, 0, "Chest");
          } else {
            static const std::map<std::string, std::string> pictures{
                {"Hero", "HeroSprite"}, {"Exit", "ExitSprite"}, {"Star", "StarSprite"}, {"Island", "IslandSprite"}};
            auto it = pictures.find(o.className);
            // A class outside the map is looked up under its own name, and the class name is the
            // marker's text when no picture is drawn. Flips apply to decorations only.
            painter.picture(it == pictures.end() ? o.className : it->second, x, y, false, false, rotation, o.className);
            if (o.className == "Exit")
              for (const tavik::LevelVariable& v : o.variables)
                if (v.name == "stars") label(cr, x + 14, y - 95, v.value, 20, 1, 0.95, 0.6);
          }
        }
      }
  };
  // The order runs from back to front: back tiles, back objects, ground, spikes over the ground,
  // front objects. An object in a layer of another name is not drawn.
  drawTiles({'D', 'F'});
  drawObjects(STATIC_BACK);
  drawObjects(DYNAMIC_BACK);
  drawTiles({'A', 'C', 'G'});
  drawTiles({'E'});
  drawObjects(DYNAMIC_FRONT);

  if (options.outlines) {
    result.outlines = composedOutlines(document);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (const auto& outline : result.outlines) {
      for (std::size_t i = 0; i < outline.size(); ++i)
        i == 0 ? cairo_move_to(cr, outline[i].x, outline[i].y) : cairo_line_to(cr, outline[i].x, outline[i].y);
      cairo_close_path(cr);
      cairo_set_source_rgba(cr, 1.0, 0.18, 0.58, 0.95);
      // Dividing by the scale undoes the context's scaling, so the line is 3 px wide in any
      // picture: at scale 0.25 it is 12 world px. The dots and the label sizes below do the same.
      cairo_set_line_width(cr, 3 / result.scale);
      cairo_stroke(cr);
      for (const physics::Vec2& p : outline) {
        cairo_arc(cr, p.x, p.y, 4 / result.scale, 0, 2 * M_PI);
        cairo_fill(cr);
      }
    }
  }

  // Room frames and names; the start room and the hero's start stand out.
  cairo_set_line_width(cr, 2 / result.scale);
  for (const tavik::LevelRoom& room : document.rooms) {
    cairo_rectangle(cr, room.col * ROOM_WIDTH, room.row * ROOM_HEIGHT, ROOM_WIDTH, ROOM_HEIGHT);
    double dash = 12 / result.scale;
    cairo_set_dash(cr, &dash, 1, 0);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.7);
    cairo_stroke(cr);
    // The dashes are switched off again because label() strokes its letters.
    cairo_set_dash(cr, nullptr, 0, 0);
    std::string name = "room " + std::to_string(room.col) + "," + std::to_string(room.row) + (room.selected ? " (start)" : "");
    label(cr, room.col * ROOM_WIDTH + ROOM_WIDTH / 2, room.row * ROOM_HEIGHT + 22 / result.scale, name,
          14 / result.scale, 1, 1, 1);
  }
  for (const WallRoom& wall : terrain.wallRooms())
    label(cr, wall.cell.col * ROOM_WIDTH + ROOM_WIDTH / 2, wall.cell.row * ROOM_HEIGHT + ROOM_HEIGHT / 2,
          "wall " + std::to_string(wall.cell.col) + "," + std::to_string(wall.cell.row), 12 / result.scale, 0.85,
          0.85, 0.9);
  for (const tavik::LevelRoom& room : document.rooms)
    for (const tavik::LevelLayer& layer : room.layers)
      for (const tavik::LevelObject& o : layer.objects) {
        if (o.className != "Hero") continue;
        double x = room.col * ROOM_WIDTH + std::trunc(o.x), y = room.row * ROOM_HEIGHT + std::trunc(o.y);
        cairo_new_path(cr);
        cairo_arc(cr, x, y, 36, 0, 2 * M_PI);
        cairo_set_source_rgb(cr, 0.95, 0.1, 0.1);
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
        // An arrow from below pointing at the ball, with its label under it.
        cairo_move_to(cr, x, y + 42);
        cairo_line_to(cr, x - 11, y + 60);
        cairo_line_to(cr, x + 11, y + 60);
        cairo_close_path(cr);
        cairo_fill(cr);
        double size = 12 / result.scale;
        // The size is part of the baseline so that the text stays below the arrow, whose base is
        // at y + 60. At scale 0.5 the size is 24 and the baseline y + 86.
        label(cr, x, y + 62 + size, "START", size, 1, 0.2, 0.2);
      }

  cairo_destroy(cr);
  cairo_surface_flush(surface);
  cairo_status_t status = cairo_surface_write_to_png(surface, png.c_str());
  // The surface is released before the error is thrown, as the throw would otherwise leak it.
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS)
    throw runtime::Error(png.string() + ": the picture could not be written (" + cairo_status_to_string(status) + ")");
  result.missingArt = art.missing();
  return result;
}

}  // namespace leveltools
