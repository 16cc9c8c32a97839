/*
 * Turns a level document into live rooms, tiles, objects and joints in the engine core. The reader
 * first makes plain records, Check then resolves them against the core and the class registry, and
 * only then does build() close the open level and create the new one. Elements that may be left
 * out are marked in the records and reported through notes_, while other faults throw. addRoom()
 * and addObject() take one element along the same read, check, build route into the present map.
 * building_ holds the object under construction so that a failure can destroy it.
 */
#include "tavik/platform/utils/TK_MapLoader.h"

#include <limits>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "runtime/Errors.h"
#include "runtime/Log.h"
#include "runtime/Numbers.h"
#include "runtime/Xml.h"
#include "tavik/platform/camera/TK_Camera.h"
#include "tavik/platform/camera/TK_CameraView.h"
#include "tavik/platform/constatns/TK_GlobalConstants.h"
#include "tavik/platform/constatns/TK_ObjectType.h"
#include "tavik/platform/constatns/TK_TileShape.h"
#include "tavik/platform/core/TK_Core.h"
#include "tavik/platform/data/TK_MapOptions.h"
#include "tavik/platform/data/TK_ObjectsGrid.h"
#include "tavik/platform/display/TK_DynamicBackground.h"
#include "tavik/platform/display/TK_Layer.h"
#include "tavik/platform/display/interfaces/TK_ITileView.h"
#include "tavik/platform/map/TK_Map.h"
#include "tavik/platform/map/TK_Material.h"
#include "tavik/platform/map/TK_MaterialCodes.h"
#include "tavik/platform/map/TK_Room.h"
#include "tavik/platform/map/TK_Tile.h"
#include "tavik/platform/objects/TK_Joint.h"
#include "tavik/platform/objects/TK_SpriteObject.h"
#include "tavik/platform/textures/TK_BmdAssets.h"
#include "tavik/platform/utils/TK_Definitions.h"

namespace tavik {
namespace {

bool isSprite(const LevelObject& o) { return o.type == TK_ObjectType::SPRITE_OBJECT; }
bool isClassObject(const LevelObject& o) {
  return o.type == TK_ObjectType::PHYSIC_OBJECT || o.type == TK_ObjectType::SIMPLE_OBJECT;
}

// Gives null for an unknown name, where TK_Definitions::getDefinition() throws, so the caller can
// choose between a note and an error that names the element.
const runtime::ClassInfo* registered(std::string_view name) {
  auto& library = TK_Definitions::library();
  auto it = library.find(std::string(name));
  return it == library.end() ? nullptr : it->second;
}

}  // namespace

// Checks a read document against the core and fills its `resolved` fields; throws on the first
// fault, in document order. Nothing of the world changes here.
struct TK_MapLoader::Check {
  const TK_MapLoader& loader;
  const LevelDocumentReader& reader;
  // Messages about elements left out. This is the loader's notes_, traced by emitNotes() once
  // checking has succeeded.
  std::vector<std::string>& notes;

  // Lets the reader throw and keeps only the text, so a note carries the same document name, line
  // and element as a real error.
  void note(DocumentNode node, const std::string& what) {
    try {
      reader.fail(node, what);
    } catch (const LevelDocumentError& e) {
      notes.push_back(e.what());
    }
  }

  // A background or common background: a class that can be made as one.
  void background(DocumentNode node, const std::string& name, const char* attribute) {
    if (name == TK_GlobalConstants::NONE) return;
    const runtime::ClassInfo* cls = registered(name);
    if (!cls) reader.fail(node, std::string(attribute) + " \"" + name + "\" names no registered class");
    // A dynamic background is made through its factory, so an empty factory is a fault. Any other
    // class must be able to supply textures, which is tried below.
    if (TK_DynamicBackground::isExtends(*cls)) {
      const auto* factory = cls->factoryAs<TK_DynamicBackground::Factory>();
      if (!factory || !*factory) reader.fail(node, std::string(attribute) + " \"" + name + "\" cannot be made");
      return;
    }
    try {
      TK_BmdAssets::getTexturesByClass(*cls);
    } catch (const runtime::Error& e) {
      reader.fail(node, std::string(attribute) + " \"" + name + "\": " + e.what());
    }
  }

  // Each code is read one character at a time: in "xaB", "x" selects the material, "a" the shape
  // and "B" the variant. A tile counts as accepted only once its material is set.
  void tiles(LevelRoom& room) {
    for (LevelTile& tile : room.tiles) {
      auto it = loader.materials.find(std::string_view(tile.code).substr(0, 1));
      TK_Material* material = it == loader.materials.end() ? nullptr : it->second;
      // An unknown or hidden material leaves the tile out without a note; a bad shape or variant
      // does write one.
      if (!material || material->hidden) continue;
      std::uint32_t shape = TK_MaterialCodes::getIndex(std::string_view(tile.code).substr(1, 1));
      std::uint32_t variant = TK_MaterialCodes::getIndex(std::string_view(tile.code).substr(2, 1));
      std::string where = "tile code \"" + tile.code + "\" in column " + std::to_string(tile.col) + " skipped: ";
      if (shape == TK_MaterialCodes::NO_INDEX || variant == TK_MaterialCodes::NO_INDEX) {
        note(tile.node, where + "shape and variant are letters a-z, A-Z");
      } else if (shape >= TK_TileShape::TOTAL_SHAPES) {
        note(tile.node, where + "shape " + std::to_string(shape) + " is past the shape table");
      } else {
        tile.material = material;
      }
    }
  }

  // An unregistered class leaves the object out with a note, but a registered class that has no
  // game object factory stops the load. A type that is neither sprite nor class object is left out
  // silently.
  void object(LevelObject& o) {
    if (o.smoothing && !isSprite(o)) reader.fail(o.node, "smoothing is an attribute of sprite objects only");
    if (isSprite(o)) {
      try {
        // Called only for the exception it may throw; the textures themselves are not used here.
        TK_BmdAssets::getTexturesByClass(TK_BmdAssets::getDefinition(o.className));
      } catch (const runtime::Error& e) {
        reader.fail(o.node, "the sprite's picture: " + std::string(e.what()));
      }
    } else if (isClassObject(o)) {
      o.objectClass = registered(o.className);
      if (!o.objectClass) {
        note(o.node, "object skipped: class \"" + o.className + "\" is not registered");
        o.skip = true;
        return;
      }
      const auto* factory = o.objectClass->factoryAs<TK_GameObject::Factory>();
      if (!factory || !*factory) reader.fail(o.node, "class \"" + o.className + "\" is not a game object class");
    } else {
      o.skip = true;
    }
  }

  void room(LevelRoom& r) {
    if (r.background.empty()) reader.fail(r.node, "the room has no background (write \"None\" for none)");
    background(r.node, r.background, "background");
    tiles(r);
    for (LevelLayer& layer : r.layers) {
      auto it = loader.layers.find(layer.name);
      if (it == loader.layers.end()) {
        note(layer.node, "layer skipped: the core has no layer \"" + layer.name + "\"");
        // layer.layer stays null, so the objects below are not checked here, and joints() and
        // buildRoom() pass the layer over.
        continue;
      }
      layer.layer = it->second;
      for (LevelObject& o : layer.objects) object(o);
    }
  }

  // Ids as setID will give them, then every joint end against them.
  void joints(LevelDocument& doc) {
    std::uint32_t next = 1;
    std::unordered_set<std::uint32_t> made, left;
    std::vector<std::pair<LevelObject*, std::uint32_t>> objects;
    for (LevelRoom& r : doc.rooms)
      for (LevelLayer& layer : r.layers) {
        if (!layer.layer) continue;
        for (LevelObject& o : layer.objects) {
          if (o.skip) {
            if (o.id > 0) left.insert(static_cast<std::uint32_t>(o.id));
            continue;
          }
          // Objects with ids 5, 0, 2, 0 get 5, 6, 2, 7: an id at or above next moves next past it,
          // while a lower one leaves it alone.
          std::uint32_t id = o.id > 0 ? static_cast<std::uint32_t>(o.id) : next;
          if (id > static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max()))
            for (id = 1; made.count(id);) ++id;  // past the largest id: the smallest free one
          if (id >= next) next = id + 1;
          made.insert(id);
          objects.emplace_back(&o, id);
        }
      }
    // Objects that list each joint id, used to hold a joint to two different ends.
    std::unordered_map<std::uint32_t, std::vector<const LevelObject*>> ends;
    for (auto& [o, id] : objects)
      for (LevelJoint& j : o->joints) {
        if (!made.count(j.objectID)) {
          // An id known only from a left-out object costs just the joint; an id found in neither
          // set is an error.
          if (!left.count(j.objectID))
            reader.fail(j.node, "joint " + std::to_string(j.id) + " names object id " + std::to_string(j.objectID) +
                                    ", which no object of the level has");
          note(j.node, "joint " + std::to_string(j.id) + " skipped: its other object is left out");
          j.skip = true;
          continue;
        }
        if (j.objectID == id) reader.fail(j.node, "joint " + std::to_string(j.id) + " links the object to itself");
        auto& list = ends[j.id];
        for (const LevelObject* seen : list)
          if (seen == o) reader.fail(j.node, "joint " + std::to_string(j.id) + " is listed twice on one object");
        if (list.size() == 2) reader.fail(j.node, "joint " + std::to_string(j.id) + " links more than two objects");
        list.push_back(o);
      }
  }

  void document(LevelDocument& doc) {
    // An empty common background is accepted, unlike a room's, which must at least say "None".
    // There is no element to point at, hence the null node.
    if (!doc.commonBackground.empty()) background(nullptr, doc.commonBackground, "commonBackground");
    std::set<std::pair<std::uint32_t, std::uint32_t>> cells;
    for (LevelRoom& r : doc.rooms) {
      // Cells count from 0, so a map with 3 columns takes columns 0 to 2.
      if (r.col >= doc.cols || r.row >= doc.rows)
        reader.fail(r.node, "the room lies outside the map of " + std::to_string(doc.cols) + " x " +
                                std::to_string(doc.rows) + " rooms");
      if (!cells.emplace(r.col, r.row).second)
        reader.fail(r.node, "a second room in column " + std::to_string(r.col) + ", row " + std::to_string(r.row));
      room(r);
    }
    joints(doc);
  }
};

TK_MapLoader::TK_MapLoader(TK_Core& c, double scale, bool editor) : scaleCoeff(scale), core(c), editorMode(editor) {}

// Copies the core's materials and layers into lookup tables once. Both must be in the core before
// the first load, as later calls return early and do not pick up additions.
void TK_MapLoader::initialize() {
  if (initialized) return;
  for (TK_Material* material : core.materials)
    if (material) materials[material->code] = material;
  for (auto& [name, layer] : core.layers) layers.emplace(name, layer);
  initialized = true;
}

LevelDocumentReader TK_MapLoader::reader(std::string_view documentName) const {
  const TK_MapOptions* options = core.mapOptions;
  // Without map options the room size is 0 by 0, so the reader takes no tiles.
  return LevelDocumentReader(std::string(documentName), options ? options->roomCols : 0,
                             options ? options->roomRows : 0);
}

void TK_MapLoader::loadMap(std::string_view text, std::string_view documentName) {
  LevelDocumentReader r = reader(documentName);
  // Must outlive the build: the records keep pointers to its nodes for messages.
  pugi::xml_document doc;
  r.parse(doc, text);
  initialize();
  LevelDocument level = r.read(doc);
  notes_.clear();
  // Everything is checked before build() closes the open level, so a document that fails here
  // leaves that level as it was.
  Check{*this, r, notes_}.document(level);
  build(level);
}

// The tree comes without its text, so this reader has no line starts and its messages carry no
// line numbers.
void TK_MapLoader::loadMap(const pugi::xml_node& document, std::string_view documentName) {
  LevelDocumentReader r = reader(documentName);
  initialize();
  LevelDocument level = r.read(document);
  notes_.clear();
  Check{*this, r, notes_}.document(level);
  build(level);
}

void TK_MapLoader::emitNotes() {
  for (const std::string& line : notes_) runtime::trace(line);
  notes_.clear();
}

// Expects a level that has passed Check. Once the old level is closed there is no way back to it:
// a failure closes the half-built level too and throws.
void TK_MapLoader::build(LevelDocument& level) {
  if (core.levelOpen()) core.closeLevel();
  try {
    // Check::joints() predicted ids counting from 1, so ids of the previous level must be gone
    // before any object is made.
    TK_Joint::clearIDs();
    TK_GameObject::clearIDs();
    emitNotes();
    core.map->create(level.cols, level.rows);
    core.objectsGrid->init(*core.map);
    core.camera->view->setCommonBackgroundName(level.commonBackground);
    for (auto& [name, value] : level.settings) core.levelSettings.set(name, runtime::Value(value));
    TK_Room* start = nullptr;
    TK_Room* last = nullptr;
    for (LevelRoom& r : level.rooms) {
      last = buildRoom(r);
      // The last selected room wins. With rooms A, B (selected) and C the level starts in B; with
      // none selected it starts in C, the last one built.
      if (r.selected) start = last;
    }
    if (!start) start = last;
    if (start) core.setCurrentRoom(start);
  } catch (const std::exception& e) {
    // This object has not finished createObject(), so it is destroyed here, before the level is
    // closed, unless it already has been.
    if (building_ && !building_->isDestroyed()) building_->destructor();
    building_ = nullptr;
    core.closeLevel();
    // Document errors already name their place and pass unchanged; others are wrapped so that
    // callers see one error type with the level's name.
    if (dynamic_cast<const LevelDocumentError*>(&e)) throw;
    throw LevelDocumentError(level.name + ": the level could not be built: " + e.what());
  }
}

// Needs a record resolved by Check: null materials, null layers and skipped objects are passed
// over without a message.
TK_Room* TK_MapLoader::buildRoom(LevelRoom& r) {
  TK_Room* room = core.map->addRoom(r.col, r.row);
  room->editorMode = editorMode;
  room->setBackgroundName(r.background);
  room->setSelected(r.selected);
  for (LevelTile& t : r.tiles) {
    if (!t.material) continue;
    TK_Tile* tile = t.material->createTileByCode(t.code, room, t.col, t.row);
    // Only the editor changes tile opacity, drawing materials marked for transparent preview at
    // 0.35.
    if (editorMode && tile->view) tile->view->setAlpha(t.material->transparentPreview ? 0.35 : 1);
  }
  for (LevelLayer& layer : r.layers) {
    if (!layer.layer) continue;
    for (LevelObject& o : layer.objects)
      if (!o.skip) buildObject(o, room, layer.layer);
  }
  // Applied last, so setters reached by room variables run with the room's tiles and objects in
  // place.
  if (r.hasVariables) applyVariables(*room, room->toString(), r.variables);
  return room;
}

// Sets the object up completely before the core receives it. For a class object, objectClass must
// have been resolved by Check.
TK_GameObject* TK_MapLoader::buildObject(LevelObject& o, TK_Room* room, TK_Layer* layer) {
  TK_GameObject* object;
  if (isSprite(o)) {
    object = TK_GameObject::createObject<TK_SpriteObject>();
    object->className = o.className;
  } else {
    object = TK_GameObject::createObject(*o.objectClass);
  }
  // From here until createObject() returns, the callers' error handling can find and destroy the
  // object.
  building_ = object;
  if (!o.name.empty()) object->setName(o.name);
  object->setLayer(layer);
  // Objects are built in the order Check::joints() walked them, which the predicted ids depend on.
  object->setID(o.id);
  object->setSelected(editorMode && o.selected);
  object->editorMode = editorMode;

  const TK_MapOptions& options = *core.mapOptions;
  // Only the room-local part is scaled and cut to an integer. With scale 0.5, x 25, room column 2
  // and room width 800, 12.5 becomes 12 and the result is 1612.
  double x = runtime::toInt32(o.x * scaleCoeff) + static_cast<double>(room->col) * options.roomWidth;
  double y = runtime::toInt32(o.y * scaleCoeff) + static_cast<double>(room->row) * options.roomHeight;
  object->setPosition(x, y);
  if (o.dimensions) {
    const LevelObject::Dimensions& d = *o.dimensions;
    object->enableExactSize = d.exactSize;
    if (d.scaleX) {
      // Scale is in per cent, so 150 becomes 1.5. An exact width is set after it and is used only
      // when scaleX is present; height follows scaleY in the same way.
      object->setScaleX(*d.scaleX / 100);
      if (d.exactSize) object->setWidth(d.width);
    }
    if (d.scaleY) {
      object->setScaleY(*d.scaleY / 100);
      if (d.exactSize) object->setHeight(d.height);
    }
  }
  if (o.flip) {
    if (o.flip->horisontal) object->setFlipH(*o.flip->horisontal);
    if (o.flip->vertical) object->setFlipV(*o.flip->vertical);
  }
  if (o.rotation) object->setRotation(*o.rotation);
  if (o.sortingPriority) object->sortingPriority = *o.sortingPriority;
  if (o.smoothing)
    if (auto* sprite = dynamic_cast<TK_SpriteObject*>(object)) sprite->setSmoothing(*o.smoothing);
  // Variables come after the attributes, so they can override them, and before the core receives
  // the object.
  if (o.hasVariables) applyVariables(*object, object->toString(), o.variables);
  linkJoints(o, object);
  core.createObject(object, nullptr);
  building_ = nullptr;
  return object;
}

// A variable that cannot be stored is traced and the rest still apply, so a bad value never stops
// the load.
void TK_MapLoader::applyVariables(PropertyTarget& root, const std::string& targetText,
                                  const std::vector<LevelVariable>& variables) const {
  for (const LevelVariable& v : variables) {
    PropertyValue value;
    if (v.type == "string") {
      value = v.value;
    } else if (v.type == "boolean") {
      auto n = runtime::Xml::parseNumber(v.value);
      // Booleans are read as numbers and cut to an integer: "1" gives true, while "0", "0.5" and
      // text that is not a number give false.
      value = n && runtime::toInt32(*n) != 0;
    } else if (v.type == "number") {
      auto n = runtime::Xml::parseNumber(v.value);
      if (!n) {
        runtime::trace("Unable to set " + v.name + " in " + targetText);
        continue;
      }
      value = *n;
    } else {
      continue;
    }
    PropertyTarget* target = &root;
    std::string_view path = v.name;
    // Walks dotted names one member at a time: "a.b.c" asks the root for a, that for b, and sets c
    // there. A missing member makes target null and ends the walk.
    for (std::size_t dot = path.find('.'); target && dot != std::string_view::npos; dot = path.find('.')) {
      target = target->propertyMember(path.substr(0, dot));
      path.remove_prefix(dot + 1);
    }
    bool stored = false;
    if (target) {
      try {
        stored = target->setProperty(path, value);
      } catch (const std::exception&) {
        // A setter that throws counts as not stored and is reported like an unknown name.
        stored = false;
      }
    }
    if (!stored) runtime::trace("Unable to set " + v.name + " in " + targetText);
  }
}

// Whichever end is built first creates the joint, and the second finds it by id. If objects 1 and
// 2 share joint 7, object 1 makes it while object 2 does not exist yet, and object 2 then attaches
// itself.
void TK_MapLoader::linkJoints(const LevelObject& o, TK_GameObject* object) const {
  for (const LevelJoint& j : o.joints) {
    if (j.skip) continue;
    TK_Joint* joint = TK_Joint::getJointByID(j.id);
    if (!joint) {
      joint = TK_Joint::create();
      // The sync flag and name come from the end that creates the joint; those on the other end
      // are not used.
      joint->syncronize = j.sync;
      joint->setID(j.id);
      joint->setName(j.name);
      // Attaches the other end at once if it was built earlier without creating this joint.
      if (TK_GameObject* other = TK_GameObject::getObjectByID(j.objectID)) joint->setObject(other);
    }
    joint->setObject(object);
  }
}

// Adds to the map already in place, so the cell must lie inside it and be free. Both are tested
// before anything is built.
TK_Room* TK_MapLoader::addRoom(const pugi::xml_node& node) {
  initialize();
  LevelDocumentReader r = reader("level");
  LevelRoom room = r.readRoom(node);
  notes_.clear();
  Check check{*this, r, notes_};
  if (!core.map->existRoomCell(room.col, room.row))
    r.fail(node, "the room lies outside the map of " + std::to_string(core.map->cols) + " x " +
                     std::to_string(core.map->rows) + " rooms");
  if (core.map->existRoom(room.col, room.row)) r.fail(node, "the map has a room in this cell already");
  check.room(room);
  emitNotes();
  return buildRoom(room);
}

TK_GameObject* TK_MapLoader::addObject(const pugi::xml_node& node, TK_Room* room, TK_Layer* layer) {
  // Without a room or layer nothing is read, and the result is null.
  if (!room || !layer) return nullptr;
  initialize();
  LevelDocumentReader r = reader("level");
  LevelObject object = r.readObject(node);
  notes_.clear();
  Check{*this, r, notes_}.object(object);
  emitNotes();
  // Null here means the object was left out, not that it failed; faults throw instead.
  if (object.skip) return nullptr;
  try {
    return buildObject(object, room, layer);
  } catch (...) {
    // Destroys only the unfinished object and rethrows the original exception; unlike build(), it
    // does not close the level.
    if (building_ && !building_->isDestroyed()) building_->destructor();
    building_ = nullptr;
    throw;
  }
}

}  // namespace tavik
