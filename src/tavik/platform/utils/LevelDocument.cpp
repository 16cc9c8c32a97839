/*
 * Turns the XML text of a level into a LevelDocument. parse() loads the text and notes where its
 * lines begin; read() then finds the root and descends through rooms and layers to objects and
 * their joints. A broken rule ends the work with a LevelDocumentError, and fail() can name a line
 * only if the same reader has parsed the text before. The result keeps pointers to the parsed
 * nodes, so the pugi document must outlive their use.
 */
#include "tavik/platform/utils/LevelDocument.h"

#include <algorithm>
#include <cmath>

#include "runtime/Numbers.h"
#include "runtime/Xml.h"

namespace tavik {
namespace {

using runtime::Xml;

bool isElement(const pugi::xml_node& n) { return n.type() == pugi::node_element; }

// Looks at direct children only and returns the first match; a null node, which tests as false,
// means there is none.
pugi::xml_node firstElement(const pugi::xml_node& parent, const char* name) {
  for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling())
    if (isElement(c) && std::string_view(c.name()) == name) return c;
  return {};
}

// "<room col="4" row="0">": the element with its first attributes.
std::string describe(const pugi::xml_node& node) {
  if (!node || !isElement(node)) return {};
  std::string out = "<" + std::string(node.name());
  int shown = 0;
  for (pugi::xml_attribute a = node.first_attribute(); a && shown < 3; a = a.next_attribute(), ++shown) {
    std::string value = a.value();
    // Keeps long values from flooding the message: one of 41 characters or more is cut to 37 plus
    // three dots, 40 in all.
    if (value.size() > 40) value = value.substr(0, 37) + "...";
    out += " " + std::string(a.name()) + "=\"" + value + "\"";
  }
  return out + ">";
}

// An id read as an integer; a negative id counts as 0.
std::uint32_t idAttribute(const pugi::xml_node& node, const char* name) {
  std::int32_t v = Xml::attrInt(node, name);
  return v < 0 ? 0 : static_cast<std::uint32_t>(v);
}

}  // namespace

void LevelDocumentReader::parse(pugi::xml_document& document, std::string_view text) {
  lineStarts_.assign(1, 0);
  for (std::size_t i = text.find('\n'); i != std::string_view::npos; i = text.find('\n', i + 1))
    lineStarts_.push_back(static_cast<std::ptrdiff_t>(i + 1));
  // Naming UTF-8 leaves the text unconverted, so the parser's offsets can be compared with those
  // in lineStarts_. load_buffer() copies the text, which the caller may free afterwards.
  pugi::xml_parse_result r = document.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
  if (!r) {
    throw LevelDocumentError(name_ + ": line " + std::to_string(lineOf(r.offset)) +
                             ": the text is not an XML document (" + r.description() + ")");
  }
}

std::uint32_t LevelDocumentReader::lineOf(std::ptrdiff_t offset) const {
  if (lineStarts_.empty() || offset < 0) return 0;
  auto it = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), offset);
  return static_cast<std::uint32_t>(it - lineStarts_.begin());
}

void LevelDocumentReader::fail(const pugi::xml_node& node, const std::string& what) const {
  std::string where = name_ + ": ";
  if (std::uint32_t line = node ? lineOf(node.offset_debug()) : 0) where += "line " + std::to_string(line) + ": ";
  std::string element = describe(node);
  if (!element.empty()) where += element + ": ";
  throw LevelDocumentError(where + what);
}

// Serves nodes kept in the level structures, which hold the raw pointer rather than a pugi handle.
void LevelDocumentReader::fail(DocumentNode node, const std::string& what) const { fail(pugi::xml_node(node), what); }

// Keeps a missing attribute, which gives none, apart from an unreadable one, which ends the read
// with an error.
std::optional<double> LevelDocumentReader::real(const pugi::xml_node& node, const char* attribute) const {
  pugi::xml_attribute a = node.attribute(attribute);
  if (!a) return std::nullopt;
  auto v = Xml::parseNumber(a.value());
  if (!v) fail(node, std::string("attribute ") + attribute + " is not a number: \"" + a.value() + "\"");
  return v;
}

LevelDocument LevelDocumentReader::read(const pugi::xml_node& document) const {
  pugi::xml_node root = document;
  // The caller may pass the whole document or the root element itself; for a document, its first
  // element child is taken.
  if (document.type() == pugi::node_document) {
    root = pugi::xml_node();
    for (pugi::xml_node c = document.first_child(); c && !root; c = c.next_sibling())
      if (isElement(c)) root = c;
  }
  if (!root || !isElement(root)) fail(root, "the document has no root element");
  return readRoot(root);
}

LevelDocument LevelDocumentReader::readRoot(const pugi::xml_node& root) const {
  if (std::string_view(root.name()) != "map") fail(root, "the root element of a level is <map>");
  LevelDocument doc;
  doc.name = name_;
  // Read as reals first, so that a negative or huge size cannot wrap into a small one.
  for (const char* side : {"cols", "rows"}) {
    // The fraction is cut before the range test, so -0.5 counts as 0 and passes while -1 is
    // refused.
    double v = std::trunc(Xml::attrNumber(root, side, 0));
    if (v < 0 || v > MAX_MAP_SIZE)
      fail(root, std::string("the map is too large: ") + side + " must lie between 0 and " +
                     std::to_string(MAX_MAP_SIZE));
    (side[0] == 'c' ? doc.cols : doc.rows) = static_cast<std::uint32_t>(v);
  }
  doc.commonBackground = Xml::attrString(root, "commonBackground");
  if (pugi::xml_node settings = firstElement(root, "settings")) {
    for (pugi::xml_attribute a = settings.first_attribute(); a; a = a.next_attribute())
      doc.settings.emplace_back(a.name(), a.value());
  }
  for (pugi::xml_node c = root.first_child(); c; c = c.next_sibling()) {
    // Every other element under the root is read as a room, whatever its name.
    if (!isElement(c) || std::string_view(c.name()) == "settings") continue;
    doc.rooms.push_back(readRoom(c));
  }
  if (doc.rooms.empty()) fail(root, "the level has no room");
  return doc;
}

LevelRoom LevelDocumentReader::readRoom(const pugi::xml_node& node) const {
  LevelRoom room;
  room.node = node.internal_object();
  room.col = Xml::attrUint(node, "col");
  room.row = Xml::attrUint(node, "row");
  room.background = Xml::attrString(node, "background");
  room.selected = Xml::attrFlag(node, "selected");
  if (pugi::xml_node tiles = firstElement(node, "tiles")) readTiles(tiles, room);
  if (pugi::xml_node layers = firstElement(node, "layers")) {
    // Counts across all layers of the room, so splitting objects over more layers does not raise
    // the limit.
    std::uint32_t objects = 0;
    for (pugi::xml_node l = layers.first_child(); l; l = l.next_sibling()) {
      if (!isElement(l) || std::string_view(l.name()) != "layer") continue;
      LevelLayer layer;
      layer.node = l.internal_object();
      layer.name = Xml::attrString(l, "name");
      for (pugi::xml_node o = l.first_child(); o; o = o.next_sibling()) {
        if (!isElement(o)) continue;
        if (++objects > MAX_ROOM_OBJECTS)
          fail(o, "the room holds more than " + std::to_string(MAX_ROOM_OBJECTS) + " objects");
        layer.objects.push_back(readObject(o));
      }
      room.layers.push_back(std::move(layer));
    }
  }
  if (pugi::xml_node variables = firstElement(node, "variables")) {
    // Tells an empty <variables> element from an absent one; the list alone would be empty in both
    // cases.
    room.hasVariables = true;
    readVariables(variables, room.variables);
  }
  return room;
}

// Each element is one row, with cells parted by spaces and stacked codes by "-". "abc-def * ghi"
// puts abc and def in column 0, nothing in column 1 and ghi in column 2. Rows and columns beyond
// the room's size are ignored, and short input leaves the remaining cells without tiles.
void LevelDocumentReader::readTiles(const pugi::xml_node& tiles, LevelRoom& room) const {
  std::uint32_t row = 0;
  for (pugi::xml_node r = tiles.first_child(); r && row < roomRows_; r = r.next_sibling()) {
    if (!isElement(r)) continue;
    std::string_view text = r.attribute("string").value();
    std::uint32_t col = 0;
    std::size_t start = 0;
    while (col < roomCols_ && start <= text.size()) {
      // find() returns npos for the last cell, which min() turns into the end of the text; start
      // then passes that end and the loop stops. Two spaces in a row enclose an empty cell that
      // still takes up a column.
      std::size_t end = std::min(text.find(' ', start), text.size());
      std::string_view token = text.substr(start, end - start);
      if (token != "*") {
        std::uint32_t stack = 0;
        std::size_t codeStart = 0;
        while (codeStart <= token.size()) {
          std::size_t codeEnd = std::min(token.find('-', codeStart), token.size());
          std::string_view code = token.substr(codeStart, codeEnd - codeStart);
          // A leading, trailing or doubled "-" yields empty codes, which are skipped and do not
          // count toward the stack limit.
          if (!code.empty()) {
            // Only the length is tested here; whether the letters name an existing tile is not
            // checked.
            if (code.size() != 3)
              fail(r, "bad tile code \"" + std::string(code) + "\" in column " + std::to_string(col) +
                          ": a tile code is three letters (material, shape, variant)");
            if (++stack > MAX_STACK)
              fail(r, "the cell in column " + std::to_string(col) + " stacks more than " +
                          std::to_string(MAX_STACK) + " tiles");
            room.tiles.push_back({col, row, std::string(code), r.internal_object(), nullptr});
          }
          codeStart = codeEnd + 1;
        }
      }
      ++col;
      start = end + 1;
    }
    ++row;
  }
}

void LevelDocumentReader::readVariables(const pugi::xml_node& variables, std::vector<LevelVariable>& out) const {
  for (pugi::xml_node v = variables.first_child(); v; v = v.next_sibling()) {
    if (!isElement(v)) continue;
    // Name, type and value stay text at this stage; the value is not checked against its type.
    out.push_back({Xml::attrString(v, "name"), Xml::attrString(v, "type"), Xml::attrString(v, "value")});
  }
}

LevelObject LevelDocumentReader::readObject(const pugi::xml_node& node) const {
  LevelObject o;
  o.node = node.internal_object();
  o.className = Xml::attrString(node, "className");
  o.type = Xml::attrString(node, "type");
  // Negative ids have become 0 by now and the rest came from a signed integer, so the cast cannot
  // change the value.
  o.id = static_cast<std::int32_t>(idAttribute(node, "id"));
  o.name = Xml::attrString(node, "name");
  o.selected = Xml::attrFlag(node, "selected");
  // Assigned only when the attribute is present, so an absent one leaves the field as LevelObject
  // initialises it. The sorting priority and the two flip flags below work the same way.
  if (Xml::has(node, "smoothing")) o.smoothing = Xml::attrFlag(node, "smoothing");

  pugi::xml_node position = firstElement(node, "position");
  // The only child element an object must have; the others may be absent.
  if (!position) fail(node, "the object has no <position>");
  o.x = Xml::attrNumber(position, "x");
  o.y = Xml::attrNumber(position, "y");
  o.rotation = real(position, "rotation");
  if (Xml::has(position, "sortingPriority")) o.sortingPriority = Xml::attrUint(position, "sortingPriority");

  if (pugi::xml_node d = firstElement(node, "dimensions")) {
    LevelObject::Dimensions dims;
    dims.exactSize = Xml::attrFlag(d, "exactSize");
    dims.scaleX = real(d, "scaleX");
    dims.scaleY = real(d, "scaleY");
    // An absent width or height becomes 0, whereas an absent scale stays unset and can be told
    // from a scale of 0.
    dims.width = real(d, "width").value_or(0);
    dims.height = real(d, "height").value_or(0);
    o.dimensions = dims;
  }
  if (pugi::xml_node f = firstElement(node, "flip")) {
    LevelObject::Flip flip;
    if (Xml::has(f, "horisontal")) flip.horisontal = Xml::attrFlag(f, "horisontal");
    if (Xml::has(f, "vertical")) flip.vertical = Xml::attrFlag(f, "vertical");
    o.flip = flip;
  }
  if (pugi::xml_node variables = firstElement(node, "variables")) {
    o.hasVariables = true;
    readVariables(variables, o.variables);
  }
  if (pugi::xml_node joints = firstElement(node, "joints")) {
    for (pugi::xml_node j = joints.first_child(); j; j = j.next_sibling()) {
      if (!isElement(j)) continue;
      LevelJoint joint;
      joint.node = j.internal_object();
      joint.id = idAttribute(j, "id");
      joint.objectID = idAttribute(j, "objectID");
      joint.name = Xml::attrString(j, "name");
      joint.sync = Xml::attrFlag(j, "sync");
      o.joints.push_back(std::move(joint));
    }
  }
  return o;
}

}  // namespace tavik
