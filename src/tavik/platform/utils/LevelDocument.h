#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/Errors.h"

namespace pugi {
class xml_document;
class xml_node;
struct xml_node_struct;
}  // namespace pugi
namespace runtime {
struct ClassInfo;
}

namespace tavik {

class TK_Layer;
class TK_Material;

// A level document that cannot be loaded: what() names the document, the line (when the text
// is known) and the element at fault, e.g. "Level_3: line 12: <room col="4" row="0">: ...".
class LevelDocumentError : public runtime::Error {
 public:
  using runtime::Error::Error;
};

// A level document read into plain records before anything of the world is built. Every field
// holds what the document says, already in its type; the `resolved` fields are filled by the
// level loader's check against the engine core (null or true-skip: the element is left out).
// `node` is the element the record was read from, for messages: valid while the document is
// (pugi::xml_node(node) gives it back).
using DocumentNode = pugi::xml_node_struct*;
struct LevelVariable {
  std::string name;
  std::string type;  // "string", "boolean" or "number"; another type sets nothing
  std::string value;
};

struct LevelJoint {
  std::uint32_t id = 0;
  std::uint32_t objectID = 0;
  std::string name;
  bool sync = false;
  DocumentNode node = nullptr;
  bool skip = false;  // resolved: its other end is an object that is left out
};

struct LevelObject {
  struct Dimensions {
    bool exactSize = false;
    std::optional<double> scaleX, scaleY;  // per cent
    double width = 0, height = 0;
  };
  struct Flip {
    std::optional<bool> horisontal, vertical;
  };

  std::string className;
  std::string type;
  std::int32_t id = 0;  // 0: the next free id (a negative id counts as 0)
  std::string name;
  bool selected = false;
  std::optional<bool> smoothing;
  double x = 0, y = 0;  // room-local px
  std::optional<double> rotation;
  std::optional<std::uint32_t> sortingPriority;
  std::optional<Dimensions> dimensions;
  std::optional<Flip> flip;
  bool hasVariables = false;
  std::vector<LevelVariable> variables;
  std::vector<LevelJoint> joints;
  DocumentNode node = nullptr;

  const runtime::ClassInfo* objectClass = nullptr;  // resolved (physics and simple objects)
  bool skip = false;                               // resolved
};

struct LevelLayer {
  std::string name;
  std::vector<LevelObject> objects;
  DocumentNode node = nullptr;
  TK_Layer* layer = nullptr;  // resolved; null: the layer and its objects are left out
};

struct LevelTile {
  std::uint32_t col = 0, row = 0;  // cell in the room
  std::string code;               // three characters
  DocumentNode node = nullptr;   // its row
  TK_Material* material = nullptr;  // resolved; null: the code is left out
};

struct LevelRoom {
  std::uint32_t col = 0, row = 0;
  std::string background;  // "None" for none; empty when the attribute is absent
  bool selected = false;
  std::vector<LevelTile> tiles;  // bottom of each stack first, cells in document order
  std::vector<LevelLayer> layers;
  bool hasVariables = false;
  std::vector<LevelVariable> variables;
  DocumentNode node = nullptr;
};

struct LevelDocument {
  std::string name;  // the document's name in messages
  std::uint32_t cols = 0, rows = 0;  // at most MAX_MAP_SIZE each
  std::string commonBackground;
  std::vector<std::pair<std::string, std::string>> settings;  // in document order
  std::vector<LevelRoom> rooms;
};

// Reads level documents into LevelDocument. Syntax only: what the engine core holds (classes,
// layers, materials) is checked by the level loader. A room's tiles are read within its size:
// `roomCols` tokens per row and `roomRows` rows; cells beyond are ignored.
class LevelDocumentReader {
 public:
  // The largest map, in rooms per side, and the most tile codes of one cell.
  static constexpr std::uint32_t MAX_MAP_SIZE = 64;
  static constexpr std::uint32_t MAX_STACK = 32;
  // The most objects of one room, over all its layers: objects that overlap cost the physics a
  // contact per pair, so a room of thousands stacked in one place would never finish a step.
  static constexpr std::uint32_t MAX_ROOM_OBJECTS = 256;

  LevelDocumentReader(std::string documentName, std::uint32_t roomCols, std::uint32_t roomRows)
      : name_(std::move(documentName)), roomCols_(roomCols), roomRows_(roomRows) {}

  // Parses the text into `document` and keeps its line starts for messages; LevelDocumentError
  // for text that is not XML.
  void parse(pugi::xml_document& document, std::string_view text);
  // A parsed document or its root element (lines are known when parse() made it).
  LevelDocument read(const pugi::xml_node& document) const;
  // One `room` or `object` element of a document (already parsed).
  LevelRoom readRoom(const pugi::xml_node& room) const;
  LevelObject readObject(const pugi::xml_node& object) const;

  // Throws LevelDocumentError naming the document, the node's line and the node.
  [[noreturn]] void fail(const pugi::xml_node& node, const std::string& what) const;
  [[noreturn]] void fail(DocumentNode node, const std::string& what) const;
  const std::string& name() const { return name_; }

 private:
  LevelDocument readRoot(const pugi::xml_node& root) const;
  void readTiles(const pugi::xml_node& tiles, LevelRoom& room) const;
  void readVariables(const pugi::xml_node& variables, std::vector<LevelVariable>& out) const;
  std::optional<double> real(const pugi::xml_node& node, const char* attribute) const;
  std::uint32_t lineOf(std::ptrdiff_t offset) const;

  std::string name_;
  std::uint32_t roomCols_;
  std::uint32_t roomRows_;
  std::vector<std::ptrdiff_t> lineStarts_;  // of the text being read; empty for a parsed document
};

}  // namespace tavik
