#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "tavik/platform/utils/LevelDocument.h"

namespace tavik {

class TK_Core;
class TK_GameObject;
class TK_Layer;
class TK_Material;
class TK_Room;
class PropertyTarget;

// Reads level documents into the engine core: the map's size, the level-wide background, the
// level settings, every room with its tiles (through the materials) and its objects (through
// the class registry, the object pools and the core's createObject) with their transforms,
// variables and joints, and the current room. A whole document is read into plain records and
// checked against the core before anything is built: a bad document throws LevelDocumentError
// naming the document, the line and the element, and leaves the world as it was. A good one
// first closes the open level (TK_Core::closeLevel), so the core never holds half a level; a
// failure while building (an object's own code) closes the level again and throws.
// Left out with a trace: objects of classes that are not registered, layers the core does not
// have, tile codes whose shape or variant letter lies outside the tables, variables that no
// property table lists ("Unable to set NAME in TARGET"). Left out silently, as documents
// write them: codes of no or of a hidden material, empty codes, objects of other types.
// Rejected: text that is not XML, no room, a map over 64 x 64 rooms, a room outside the map
// or twice in one cell, a missing or unknown background, a tile code that is not three
// characters, a cell of more than 32 tiles, a room of more than 256 objects, a sprite without
// its picture, `smoothing` on an object that is not a sprite, position numbers that are not
// numbers, a joint naming an id no object of the level has.
class TK_MapLoader {
 public:
  TK_MapLoader(TK_Core& core, double scaleCoeff, bool editorMode);

  void loadMap(std::string_view document, std::string_view documentName = "level");
  // A document parsed by the caller (the messages then give no line numbers).
  void loadMap(const pugi::xml_node& document, std::string_view documentName = "level");
  // One `room` element into the open map (its cell must be free); the current room stays.
  TK_Room* addRoom(const pugi::xml_node& room);
  // One `object` element into the layer of the room; null when the object is left out.
  TK_GameObject* addObject(const pugi::xml_node& object, TK_Room* room, TK_Layer* layer);

 private:
  struct Check;

  void initialize();
  LevelDocumentReader reader(std::string_view documentName) const;
  void build(LevelDocument& document);
  TK_Room* buildRoom(LevelRoom& room);
  TK_GameObject* buildObject(LevelObject& object, TK_Room* room, TK_Layer* layer);
  void applyVariables(PropertyTarget& target, const std::string& targetText,
                      const std::vector<LevelVariable>& variables) const;
  void linkJoints(const LevelObject& record, TK_GameObject* object) const;
  void emitNotes();

  double scaleCoeff;
  TK_Core& core;
  std::map<std::string, TK_Material*, std::less<>> materials;
  std::map<std::string, TK_Layer*, std::less<>> layers;
  bool initialized = false;
  bool editorMode;
  std::vector<std::string> notes_;      // traces of what the check left out, written on success
  TK_GameObject* building_ = nullptr;  // the object being read, until the core has it
};

}  // namespace tavik
