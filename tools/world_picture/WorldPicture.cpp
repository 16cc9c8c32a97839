/*
 * Turns a level document into a PNG by building a headless game world from it and reading the
 * result back. The constructor sets up the stage, game and core; `open` feeds the game a stripped
 * document, then traces the ground outlines into the shared `World`; the size, summary and drawing
 * methods only read that state. They dereference the core's map unchecked, so `open` has to come
 * first. Drawing goes in layers from rooms up to piece edges, in world coordinates that one cairo
 * scale turns into picture px.
 */
#include "WorldPicture.h"

#include <cairo.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

#include "physics/Shape.h"
#include "runtime/CHandles.h"
#include "runtime/Stage.h"
#include "tavik/platform/constatns/TK_GlobalConstants.h"
#include "tavik/platform/constatns/TK_LayerType.h"
#include "tavik/platform/constatns/TK_TileShapePoints.h"
#include "tavik/platform/core/TK_Core.h"
#include "tavik/platform/core/TK_Game.h"
#include "tavik/platform/data/TK_MapOptions.h"
#include "tavik/platform/data/TK_PhysicOptions.h"
#include "tavik/platform/map/TK_Map.h"
#include "tavik/platform/map/TK_Material.h"
#include "tavik/platform/map/TK_Room.h"
#include "tavik/platform/map/TK_Tile.h"
#include "tavik/platform/map/TK_TileBody.h"
#include "tavik/platform/map/composer/TK_ShapeComposer.h"

namespace world_picture {

using namespace tavik;

namespace {

// One row ties a material code to its flags, its layer and a fill colour with channels from 0 to
// 1. `specOf` finds rows by `code`, so codes must stay unique, and `layer` must be a name that
// `PictureCore` creates.
struct MaterialSpec {
  const char* name;
  const char* code;
  bool physics;
  bool sensor;
  const char* layer;
  double r, g, b;
};

// The game's materials in their registration order, as level documents name them.
constexpr MaterialSpec kMaterials[] = {
    {"TavikGround", "C", true, false, "Ground_Front", 0.55, 0.38, 0.22},
    {"Grass", "B", false, false, "Grass", 0.35, 0.70, 0.25},
    {"Spikes", "E", true, false, "Grass", 0.60, 0.60, 0.65},
    {"GroundBack", "D", false, false, "Ground_Back", 0.45, 0.40, 0.35},
    {"GroundTexture", "F", false, false, "Ground_Back", 0.62, 0.55, 0.45},
    {"Secret", "G", true, true, "Ground_Front", 0.50, 0.30, 0.55},
    {"Ground", "A", true, false, "Ground_Front", 0.50, 0.42, 0.30},
};

// A material of the table that draws nothing itself: the picture paints its tiles.
class PlainMaterial : public TK_Material {
 public:
  // Shape indices from 1 up to `TOTAL_SHAPES - 1` each get a single null entry; index 0 gets none.
  explicit PlainMaterial(const MaterialSpec& spec) : TK_Material(spec.name, spec.code, spec.physics) {
    isSensor = spec.sensor;
    for (std::uint32_t s = 1; s < TK_TileShape::TOTAL_SHAPES; ++s) addTiles(s, {nullptr});
  }

 protected:
  void createTileView(TK_Tile*) override {}
};

class PictureCore : public TK_Core {
 public:
  // The layers are created before the materials, because each material is registered with the name
  // of its layer.
  void registerAssets() override {
    createLayer("Background", TK_LayerType::BACKGROUND);
    createLayer("Ground_Back", TK_LayerType::MATERIAL, true, true);
    createLayer("Static_Back", TK_LayerType::SPRITES, true);
    createLayer("Dynamic_Back", TK_LayerType::OBJECTS, true);
    createLayer("Ground_Front", TK_LayerType::MATERIAL, true);
    createLayer("Grass", TK_LayerType::MATERIAL, true);
    createLayer("Dynamic_Front", TK_LayerType::OBJECTS, true);
    for (const MaterialSpec& spec : kMaterials) registerMaterial(std::make_unique<PlainMaterial>(spec), spec.layer);
  }
};

// Returns a pointer into the static table, so it stays valid and must not be freed. A null
// material or a code outside the table gives null, which the caller has to handle.
const MaterialSpec* specOf(const TK_Material* material) {
  for (const MaterialSpec& spec : kMaterials)
    if (material && material->code == spec.code) return &spec;
  return nullptr;
}

// Adds a closed ring to the current cairo path without painting it. An empty ring adds nothing, so
// a fill or stroke that follows has nothing to draw.
void path(cairo_t* cr, const std::vector<physics::Vec2>& ring) {
  if (ring.empty()) return;
  cairo_move_to(cr, ring[0].x, ring[0].y);
  for (std::size_t i = 1; i < ring.size(); ++i) cairo_line_to(cr, ring[i].x, ring[i].y);
  cairo_close_path(cr);
}

// Well apart hues for neighbouring body ids.
void bodyColour(std::int32_t id, double& r, double& g, double& b) {
  // Stepping by the golden ratio's fraction spreads the hues. Id 1 gives h = 3.71, so sector 3
  // with x = 0.29: a blue of about (0.15, 0.35, 0.85). Id 2 gives h = 1.42, sector 1 and x = 0.58:
  // a green of about (0.56, 0.85, 0.15).
  double h = std::fmod(id * 0.61803398875, 1.0) * 6.0;
  double x = 1.0 - std::abs(std::fmod(h, 2.0) - 1.0);
  int sector = static_cast<int>(h);
  double rgb[6][3] = {{1, x, 0}, {x, 1, 0}, {0, 1, x}, {0, x, 1}, {x, 0, 1}, {1, 0, x}};
  r = 0.15 + 0.7 * rgb[sector][0];
  g = 0.15 + 0.7 * rgb[sector][1];
  b = 0.15 + 0.7 * rgb[sector][2];
}

}  // namespace

// Holds what the methods share. `core` is a plain pointer to the object handed over to the game,
// so it must not be used once the game is gone.
struct WorldPicture::World {
  std::shared_ptr<runtime::Stage> stage = std::make_shared<runtime::Stage>();
  ViewPtr<TK_Game> game;
  TK_Core* core = nullptr;
  std::vector<TK_ShapeComposer::Outline> outlines;
};

WorldPicture::WorldPicture(const Options& options) : world_(std::make_unique<World>()), options_(options) {
  // Written as a negated comparison so that NaN fails too; zero, negative and infinite scales also
  // fall back to 0.5. Later code divides by this value.
  if (!(options_.scale > 0) || !std::isfinite(options_.scale)) options_.scale = 0.5;
  // The stage pointer is global and is set before the game is constructed. A second picture would
  // replace it, and either destructor clears it, so keep one alive at a time.
  TK_GlobalConstants::STAGE = world_->stage.get();
  world_->game = TK_View::construct<TK_Game>();
  auto core = std::make_unique<PictureCore>();
  // Taken before `std::move` empties `core` below.
  world_->core = core.get();
  auto mapOptions = std::make_unique<TK_MapOptions>();
  // A room is 10 by 7 cells of 70, which makes 700 by 490 world px.
  mapOptions->roomCols = 10;
  mapOptions->roomRows = 7;
  mapOptions->cellSize = 70;
  mapOptions->tilesComposing = options_.composing;
  world_->game->create(std::move(core), std::move(mapOptions), std::make_unique<TK_PhysicOptions>());
}

WorldPicture::~WorldPicture() {
  // The game is cleared and released while the global stage pointer is still set; only then is the
  // pointer dropped.
  world_->game->clear();
  world_->game.reset();
  TK_GlobalConstants::STAGE = nullptr;
}

// Only the tiles matter to the picture: objects, room backgrounds and the common background are
// left out, so that no art or object class of the game is needed.
static std::string tilesOnly(std::string_view document) {
  pugi::xml_document xml;
  // Text that does not parse, or has no `map` root, is passed on unchanged, so the game's loader
  // is the one to judge it.
  if (!xml.load_buffer(document.data(), document.size())) return std::string(document);
  pugi::xml_node map = xml.child("map");
  if (!map) return std::string(document);
  if (pugi::xml_attribute common = map.attribute("commonBackground")) common.set_value("None");
  // Removing a node ends its handle, so the first `layers` child is looked up afresh until none is
  // left.
  for (pugi::xml_node room : map.children("room")) {
    while (pugi::xml_node layers = room.child("layers")) room.remove_child(layers);
    if (pugi::xml_attribute background = room.attribute("background")) background.set_value("None");
  }
  std::ostringstream out;
  xml.save(out, "", pugi::format_raw);
  return out.str();
}

void WorldPicture::open(std::string_view document, std::string_view name) {
  // Cleared before loading, so a refused document does not leave the previous level's outlines
  // behind.
  world_->outlines.clear();
  world_->game->openDocument(tilesOnly(document), name);
  // The outlines of the same groups, traced again without bodies.
  TK_Map& map = *world_->core->map;
  TK_ShapeComposer composer;
  const TK_MapOptions& mapOptions = map.mapOptions();
  // By rooms, each room is composed alone and its outlines are appended; in the other modes one
  // call covers the whole map and fills the list directly.
  if (mapOptions.tilesComposing == TK_TilesComposing::BY_ROOMS) {
    for (auto& column : map.rooms)
      for (TK_Room* room : column)
        if (room) {
          auto o = composer.composeRoom(room, mapOptions, true);
          world_->outlines.insert(world_->outlines.end(), o.begin(), o.end());
        }
  } else {
    composer.composeMap(map.rooms, mapOptions, static_cast<std::int32_t>(map.cols), static_cast<std::int32_t>(map.rows),
                        true, &world_->outlines);
  }
}

Summary WorldPicture::summary() const {
  Summary s;
  std::vector<const TK_TileBody*> bodies;
  for (auto& column : world_->core->map->rooms)
    for (TK_Room* room : column) {
      if (!room) continue;
      ++s.rooms;
      for (auto& cells : room->tiles)
        for (auto& stack : cells)
          for (TK_Tile* tile : stack) {
            ++s.tiles;
            // Tiles can share a body, so it is counted only on first sight: three tiles on one
            // body add 3 to `tiles` and 1 to `bodies`.
            if (tile->hasBody && tile->body && std::find(bodies.begin(), bodies.end(), tile->body) == bodies.end())
              bodies.push_back(tile->body);
          }
    }
  s.bodies = bodies.size();
  for (const TK_TileBody* b : bodies) s.pieces += b->body->shapes().size();
  s.outlines = world_->outlines.size();
  return s;
}

int WorldPicture::width() const {
  const TK_Map& map = *world_->core->map;
  // Rounds up so that a partial last pixel is kept: one 700 px column at scale 0.3333 is 233.31,
  // hence 234. The minimum of 1 keeps an empty map drawable.
  return std::max(1, static_cast<int>(std::ceil(map.cols * map.mapOptions().roomWidth * options_.scale)));
}

int WorldPicture::height() const {
  const TK_Map& map = *world_->core->map;
  return std::max(1, static_cast<int>(std::ceil(map.rows * map.mapOptions().roomHeight * options_.scale)));
}

bool WorldPicture::writePng(const std::string& file, std::string& error) const {
  const TK_Map& map = *world_->core->map;
  const TK_MapOptions& mo = map.mapOptions();
  const double cell = mo.cellSize;
  // The limit is 268,435,456 pixels, or 1 GiB at 4 bytes each. The cast makes the product a
  // double, so two large ints cannot overflow it.
  if (static_cast<double>(width()) * height() > 16384.0 * 16384.0) {
    error = "the picture would be too large; give a smaller --scale";
    return false;
  }
  // Cairo reports a failed creation through the object's status rather than a null pointer, so a
  // failure here shows up in the status of the PNG write at the end.
  runtime::CairoSurface picture(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width(), height()));
  runtime::CairoContext context(cairo_create(picture.get()));
  cairo_surface_t* surface = picture.get();
  cairo_t* cr = context.get();
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_scale(cr, options_.scale, options_.scale);
  // One picture px in world units, to keep line widths independent of scale: at 0.5 it is 2, so `2
  // * hair` is 4 world units, drawn 2 px wide.
  const double hair = 1.0 / options_.scale;

  // Rooms, then tiles in stack order.
  for (auto& column : map.rooms)
    for (TK_Room* room : column) {
      if (!room) continue;
      cairo_rectangle(cr, room->x, room->y, mo.roomWidth, mo.roomHeight);
      cairo_set_source_rgb(cr, 0.92, 0.94, 0.97);
      // Preserves the path so that the stroke below can outline the same rectangle.
      cairo_fill_preserve(cr);
      cairo_set_source_rgb(cr, 0.55, 0.6, 0.7);
      cairo_set_line_width(cr, 2 * hair);
      cairo_stroke(cr);
      for (auto& cells : room->tiles)
        for (auto& stack : cells)
          for (TK_Tile* tile : stack) {
            std::vector<physics::Vec2> ring = TK_TileShapePoints::getPhysicShape(tile->shapeIndex, cell);
            // Moves the shape from the tile's own origin to its place in the world.
            for (physics::Vec2& v : ring) v = {v.x + tile->x, v.y + tile->y};
            const MaterialSpec* spec = specOf(tile->material);
            path(cr, ring);
            // A material outside the table is painted dark grey at 0.8. Known materials without
            // physics are fainter at 0.35, which sets them apart from solid ground.
            cairo_set_source_rgba(cr, spec ? spec->r : 0.3, spec ? spec->g : 0.3, spec ? spec->b : 0.3,
                                  spec && !spec->physics ? 0.35 : 0.8);
            cairo_fill(cr);
          }
    }

  // The convex pieces of every ground body, tinted by body; their edges come last.
  std::vector<std::vector<physics::Vec2>> pieces;
  std::vector<const TK_TileBody*> drawn;
  for (auto& column : map.rooms)
    for (TK_Room* room : column) {
      if (!room) continue;
      for (auto& cells : room->tiles)
        for (auto& stack : cells)
          for (TK_Tile* tile : stack) {
            // Each body is painted once, even when its tiles lie in several rooms; repeated
            // translucent fills would add up to a darker colour.
            if (!tile->hasBody || !tile->body || std::find(drawn.begin(), drawn.end(), tile->body) != drawn.end())
              continue;
            drawn.push_back(tile->body);
            double r, g, b;
            bodyColour(tile->body->id, r, g, b);
            const physics::Body& body = *tile->body->body;
            for (const auto& shape : body.shapes()) {
              std::vector<physics::Vec2> ring;
              // Shape vertices are in the body's own frame, and the path needs world positions.
              for (physics::Vec2 v : shape->vertices()) ring.push_back(body.localToWorld(v));
              path(cr, ring);
              cairo_set_source_rgba(cr, r, g, b, 0.35);
              cairo_fill(cr);
              // Kept for the edge pass, so that later fills and outlines do not cover the edges.
              // Cairo has already copied the points, so the ring can be moved.
              pieces.push_back(std::move(ring));
            }
          }
    }

  // The traced outlines, then the pieces' edges over them.
  for (const auto& outline : world_->outlines) {
    path(cr, outline);
    cairo_set_source_rgb(cr, 0.85, 0.1, 0.1);
    cairo_set_line_width(cr, 6 * hair);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    if (!outline.empty()) {
      // The stroke has emptied the path, so the arc starts on its own with no line leading to it.
      // It takes the same red.
      cairo_arc(cr, outline[0].x, outline[0].y, 6 * hair, 0, 2 * M_PI);
      cairo_fill(cr);
    }
  }
  for (const auto& piece : pieces) {
    path(cr, piece);
    cairo_set_source_rgba(cr, 0.1, 0.1, 0.2, 0.8);
    cairo_set_line_width(cr, 1 * hair);
    cairo_stroke(cr);
  }
  // Only the context is released here; `picture` still owns the surface, so the raw pointer
  // remains valid for the write.
  context.reset();
  cairo_surface_flush(surface);
  cairo_status_t status = cairo_surface_write_to_png(surface, file.c_str());
  if (status != CAIRO_STATUS_SUCCESS) {
    error = file + ": " + cairo_status_to_string(status);
    return false;
  }
  return true;
}

}  // namespace world_picture
