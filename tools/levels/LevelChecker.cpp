/*
 * Checks the text of one level document and collects a message for each broken rule it finds,
 * instead of stopping at the first. Run::go has the reader parse and read the text, then map()
 * walks the XML in document order and fills the tables of rooms and objects that the later passes
 * work from. structure() resolves ids and joints, invariants() and mechanisms() judge the level as
 * a whole, and expectation() compares it with the figures of a numbered level when these are
 * given. The passes must run in this order, because expectation() reads counters that the earlier
 * ones fill.
 */
#include "levels/LevelChecker.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <pugixml.hpp>
#include <set>
#include <type_traits>

#include "levels/LevelGeometry.h"
#include "levels/LevelText.h"
#include "levels/LevelVocabulary.h"
#include "runtime/Xml.h"
#include "tavik/platform/utils/LevelDocument.h"

namespace leveltools {
namespace {

// Built by appending, as inQuotes is.
std::string elementText(std::string_view s) {
  // The parentheses matter: with braces the two arguments would be taken as a list of two
  // characters, not as a count and a character.
  std::string out(1, '<');
  out.append(s);
  out += '>';
  return out;
}

using Attributes = std::vector<std::string>;
// In pixels. The message in invariants() spells the 29 out, so the two must change together.
constexpr double HERO_RADIUS = 29;
// An elevator's rail node (its travel is a node less than its weight) and its platform's height.
constexpr double ELEVATOR_NODE = 70;
// Added below the platform's position, which marks its upper edge.
constexpr double ELEVATOR_HEIGHT = 32;
// Stars placed beyond what the exit asks for. The message in invariants() spells this number out
// too.
constexpr std::uint32_t MAX_SPARE_STARS = 4;

// Nine digits at most, so that every such number fits in 32 bits.
bool isDigits(std::string_view s) { return allDigits(s, 9); }
// One leading minus is dropped before the digit test, so "-12" is judged as "12", while a second
// minus would reach the digit test itself.
bool isInteger(std::string_view s) { return isDigits(s.substr(!s.empty() && s[0] == '-' ? 1 : 0)); }
// Empty text and text with a blank in it are refused before the parser sees them, so its own
// handling of these does not matter.
bool isReal(std::string_view s) {
  return !s.empty() && s.find(' ') == std::string_view::npos && runtime::Xml::parseNumber(s).has_value();
}
// The exact text counts: "01" or "true" is no flag. Later passes compare with "1" and so take a
// bad flag as unset.
bool isFlag(std::string_view s) { return s == "0" || s == "1"; }
// Gives 0 for text that is not a plain number, so a caller that must tell a real 0 from bad text
// asks isDigits as well. The digit limit also keeps stoul from throwing on a value out of range.
std::uint32_t digits(std::string_view s) { return isDigits(s) ? static_cast<std::uint32_t>(std::stoul(std::string(s))) : 0; }

// Changes ASCII letters alone and does not depend on the locale; other bytes pass through as they
// are.
std::string lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// Comments and text between the tags are dropped, so that positions and counts in the result refer
// to elements alone.
std::vector<pugi::xml_node> elements(const pugi::xml_node& parent) {
  std::vector<pugi::xml_node> out;
  for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_element) out.push_back(c);
  return out;
}

// Keeps the order of the document, which attributesAre() compares. Callers for whom the order is
// free sort the result first.
Attributes attributeNames(const pugi::xml_node& node) {
  Attributes out;
  for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) out.emplace_back(a.name());
  return out;
}

// Empty input becomes the word "none", so that a message never ends in a bare gap.
std::string joined(const Attributes& names) {
  std::string out;
  for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
  return out.empty() ? "none" : out;
}

// Column first, then row, for rooms in the grid and for cells in a room alike.
std::string cellText(std::uint32_t col, std::uint32_t row) { return std::to_string(col) + "," + std::to_string(row); }

// Calls onMismatch(name, got, want) for every name counted on either side whose counts differ
// (a name one side lacks counts 0 there), in name order.
template <class OnMismatch>
void compareCounts(const std::map<std::string, std::uint32_t>& counted, const std::vector<Count>& expected,
                   OnMismatch&& onMismatch) {
  // Both maps are local copies because the lookups below insert a 0 for a missing name. With A
  // counted twice and A 2, B 1 expected, the one call is for B with 0 and 1.
  std::map<std::string, std::uint32_t> got = counted, want;
  // If a name is listed twice, its last count stands.
  for (const Count& c : expected) want[c.name] = c.count;
  std::set<std::string> names;
  for (auto& [n, c] : got) names.insert(n);
  for (auto& [n, c] : want) names.insert(n);
  for (const std::string& n : names)
    if (got[n] != want[n]) onMismatch(n, got[n], want[n]);
}

// Prints whole values without decimals: 350 gives "350", 12.5 gives "12.500000". The size limit is
// tested before the cast, which keeps the cast within range and sends infinities to the last line.
std::string number(double v) {
  if (v == std::floor(v) && std::fabs(v) < 1e9) return std::to_string(static_cast<long long>(v));
  return std::to_string(v);
}

// One room as written. room() and roomVariables() fill it, and the flags stay false when the
// room's variables do not have the required form.
struct RoomInfo {
  pugi::xml_node node;
  std::uint32_t col = 0, row = 0;
  bool selected = false, disabled = false, hidden = false, focusMode = false;
  std::vector<std::size_t> objects;  // indices into the object list
};

// One end of a joint as it stands on one object. Both ends carry the same id, and objectID names
// the object at the other end. The node is kept so that a message can point at the joint's own
// line.
struct JointEnd {
  std::uint32_t id = 0;
  std::uint32_t objectID = 0;
  pugi::xml_node node;
};

// One object as written, with its texts kept raw. An object is recorded even when checks on it
// fail, so it still counts in the later passes.
struct ObjectInfo {
  pugi::xml_node node;
  // An index into rooms_.
  std::size_t room = 0;
  std::string className, type, layer;
  // 0 stands for a missing or malformed id; the passes that look objects up by id leave such
  // objects out.
  std::uint32_t id = 0;
  double x = 0, y = 0;
  bool placed = false;  // x and y are whole numbers within the room
  // Null when findClass() knows no rule for the class name, so it is tested before use.
  const ClassRule* rule = nullptr;
  bool decoration = false;
  // The text is stored even if its check failed, and a decoration adds smoothing here. Readers
  // therefore test the text again or compare it with "1".
  std::map<std::string, std::string> values;  // variables, and flip.* and rotation
  std::vector<JointEnd> joints;
};

// The state of one check. It holds references to the options and the message list and a view of
// the text, so all three must outlive it. go() is for one call per object, since the tables and
// counters are not reset.
class Run {
 public:
  Run(std::string_view text, std::string_view name, const LevelExpectation* expected, const CheckOptions& options,
      std::vector<std::string>& out)
      : text_(text), name_(name), expected_(expected), options_(options), out_(out) {}

  void go() {
    tavik::LevelDocumentReader reader(name_, ROOM_COLS, ROOM_ROWS);
    pugi::xml_document xml;
    tavik::LevelDocument document;
    // The later passes need a document that could be parsed and read, so a reader error ends the
    // check with its own text as the sole message.
    try {
      reader.parse(xml, text_);
      document = reader.read(xml);
    } catch (const tavik::LevelDocumentError& e) {
      out_.push_back(e.what());
      return;
    }
    // Offsets at which lines begin, in rising order as where() needs them: the text "ab", newline,
    // "cd" gives 0 and 3.
    lineStarts_.assign(1, 0);
    for (std::size_t i = text_.find('\n'); i != std::string_view::npos; i = text_.find('\n', i + 1))
      lineStarts_.push_back(i + 1);

    // Walks the XML tree rather than the reader's result, because form, order and raw texts are
    // what it judges.
    map(xml.document_element());
    // invariants() and expectation() use rooms_[0] without asking, so a document without a room
    // must stop here.
    if (rooms_.empty()) return;
    // Built from the reader's document, not from the tables of this class; rooms are looked up in
    // it by their cell.
    LevelTerrain terrain(document);
    structure();
    invariants(terrain);
    mechanisms();
    // Comes last because it compares the joint, star and id counters set by structure() and
    // invariants().
    if (expected_) expectation(terrain);
  }

 private:
  // ----- messages
  std::string where(const pugi::xml_node& node) const {
    // Starts a message with the document name and, if there is a node, its line. An empty node
    // gives the name alone.
    std::string out = name_ + ": ";
    if (node) {
      // upper_bound finds the first line that starts after the node, and its index equals the
      // node's line counted from 1. With starts 0 and 3, offset 1 gives 1 and offset 3 gives 2.
      // This holds as long as the node offsets count from the start of text_.
      auto it = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), static_cast<std::size_t>(node.offset_debug()));
      out += "line " + std::to_string(it - lineStarts_.begin()) + ": ";
    }
    return out;
  }
  std::string roomLabel(const RoomInfo& r) const { return "room " + cellText(r.col, r.row) + ": "; }
  // Gives, for example, "Door id 12 at (350, 65): ". The coordinates are those within the room,
  // and they are left out if the object has no usable position.
  std::string objectLabel(const ObjectInfo& o) const {
    std::string out = (o.className.empty() ? std::string("object") : o.className) + " id " + std::to_string(o.id);
    if (o.placed) out += " at (" + number(o.x) + ", " + number(o.y) + ")";
    return out + ": ";
  }
  void fail(const pugi::xml_node& node, const std::string& what) { out_.push_back(where(node) + what); }
  // Callers that have no better place to point at pass an empty node, and the message then names
  // the line of the room itself.
  void failRoom(const RoomInfo& r, const pugi::xml_node& node, const std::string& what) {
    out_.push_back(where(node ? node : r.node) + roomLabel(r) + what);
  }
  // As in failRoom(), an empty node falls back to the element of the object.
  void failObject(const ObjectInfo& o, const pugi::xml_node& node, const std::string& what) {
    out_.push_back(where(node ? node : o.node) + roomLabel(rooms_[o.room]) + objectLabel(o) + what);
  }
  // Compares names and order but no values, and hands the text to report so that the caller picks
  // the label. Callers go on after a failure: pugixml gives an empty string for a missing
  // attribute, which the checks on the value then meet.
  bool attributesAre(const pugi::xml_node& node, const Attributes& want, const std::function<void(std::string)>& report) {
    Attributes got = attributeNames(node);
    if (got == want) return true;
    report(elementText(node.name()) + " has the attributes " + joined(got) + "; it must have " + joined(want) +
           ", in this order");
    return false;
  }

  // ----- form: the document, walked element by element
  void map(const pugi::xml_node& root) {
    // Makes a reporter tied to one node. The node is captured by value because it is a small
    // handle, and the reporter outlives the call that made it.
    auto docFail = [&](const pugi::xml_node& n) { return [this, n](std::string w) { fail(n, w); }; };
    attributesAre(root, {"cols", "rows", "commonBackground"}, docFail(root));
    std::string cols = root.attribute("cols").value(), rows = root.attribute("rows").value();
    if (!isDigits(cols) || !isDigits(rows)) fail(root, "cols and rows are whole numbers of rooms");
    // Malformed sizes become 0, which is why invariants() tests cols_ and rows_ before it
    // subtracts 1 from them.
    cols_ = digits(cols);
    rows_ = digits(rows);
    // Must be set before the rooms are walked, since object() compares the pictures with it.
    background_ = root.attribute("commonBackground").value();
    if (background_ != "GameBackground" && background_ != "GameBackground_2")
      fail(root, "commonBackground \"" + background_ + "\" is neither GameBackground nor GameBackground_2");

    std::vector<pugi::xml_node> children = elements(root);
    if (children.empty() || std::string_view(children[0].name()) != "settings") {
      fail(root, "the first child of <map> is the one <settings>");
    }
    // Tracks the position, not the first occurrence: a <settings> after a room is reported even if
    // it is the only one. Each <settings> is still read, so the last one determines levelTime_.
    bool first = true;
    for (const pugi::xml_node& child : children) {
      std::string_view tag = child.name();
      if (tag == "settings") {
        if (!first) fail(child, "<settings> stands once, as the first child of <map>");
        settings(child);
      } else if (tag == "room") {
        room(child);
      } else {
        fail(child, elementText(tag) + " is no element of a level document (only <settings> and <room>)");
      }
      first = false;
    }
  }

  void settings(const pugi::xml_node& node) {
    attributesAre(node, {"levelTime"}, [&](std::string w) { fail(node, w); });
    std::string time = node.attribute("levelTime").value();
    // The digit test comes first because digits() would turn bad text into 0. A time of 90 passes;
    // 92 leaves 2 when divided by 5 and fails.
    if (!isDigits(time) || digits(time) == 0 || digits(time) % 5 != 0)
      fail(node, "levelTime \"" + time + "\" is not a whole number of seconds that is a multiple of 5");
    levelTime_ = digits(time);
  }

  void room(const pugi::xml_node& node) {
    RoomInfo r;
    r.node = node;
    std::string col = node.attribute("col").value(), row = node.attribute("row").value();
    r.col = digits(col);
    r.row = digits(row);
    // Stored before the checks, so that a faulty room still takes part in the later passes and can
    // be named in messages.
    rooms_.push_back(r);
    // This reference stays valid through the whole method, because the methods called from here
    // append to objects_ and not to rooms_.
    RoomInfo& info = rooms_.back();
    auto report = [&](std::string w) { failRoom(info, node, w); };
    attributesAre(node, {"background", "name", "col", "row", "selected"}, report);
    if (!isDigits(col) || !isDigits(row)) report("col and row are whole numbers");
    if (std::string_view(node.attribute("background").value()) != "None")
      report("background is \"" + std::string(node.attribute("background").value()) + "\"; rooms have \"None\"");
    // Built from the parsed numbers, not from the texts: column 2 and row 1 want "room_2_1", and a
    // column written "02" wants the same name.
    std::string wantName = "room_" + std::to_string(r.col) + "_" + std::to_string(r.row);
    if (node.attribute("name").value() != wantName)
      report("name is \"" + std::string(node.attribute("name").value()) + "\"; it must be \"" + wantName + "\"");
    std::string selected = node.attribute("selected").value();
    if (!isFlag(selected)) report("selected is \"" + selected + "\"; it is 0 or 1");
    info.selected = selected == "1";

    std::vector<pugi::xml_node> children = elements(node);
    // The tags are compared as one list, so a missing, extra, repeated or misplaced child gives a
    // single message. The children that can be recognised are checked all the same.
    std::vector<std::string> tags;
    for (const auto& c : children) tags.emplace_back(c.name());
    if (tags != std::vector<std::string>{"tiles", "layers", "variables"})
      report("the room's children are " + joined(tags) + "; a room holds tiles, layers, variables, in this order");
    const std::size_t index = rooms_.size() - 1;
    for (const auto& c : children) {
      std::string_view tag = c.name();
      if (tag == "tiles") tiles(index, c);
      if (tag == "layers") layers(index, c);
      if (tag == "variables") roomVariables(index, c);
    }
  }

  void tiles(std::size_t index, const pugi::xml_node& node) {
    // A wrong number of rows does not stop the check; the rows that are there are still examined
    // one by one.
    std::vector<pugi::xml_node> rows = elements(node);
    if (rows.size() != ROOM_ROWS)
      failRoom(rooms_[index], node, "<tiles> holds " + std::to_string(rows.size()) + " rows; a room has 7");
    for (std::size_t r = 0; r < rows.size(); ++r) {
      const pugi::xml_node& row = rows[r];
      auto report = [&](std::string w) { failRoom(rooms_[index], row, "tile row " + std::to_string(r) + ": " + w); };
      if (std::string_view(row.name()) != "row") {
        report(elementText(row.name()) + " is no tile row");
        continue;
      }
      attributesAre(row, {"string"}, report);
      std::string_view s = row.attribute("string").value();
      // The blank closes the last cell and is cut off before splitting; left in, it would yield an
      // empty token at the end.
      if (s.empty() || s.back() != ' ') {
        report("the row string must end in a blank (\"" + std::string(s) + "\")");
        continue;
      }
      // Split by hand so that empty tokens survive. Two blanks in a row give an empty token
      // between them, which the test below reports instead of silently closing the gap.
      std::vector<std::string_view> tokens;
      std::string_view rest = s.substr(0, s.size() - 1);
      for (std::size_t start = 0;;) {
        std::size_t end = rest.find(' ', start);
        tokens.push_back(rest.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
      }
      // Cells are judged only in a row of the right length. Otherwise the column numbers in their
      // messages would be shifted.
      if (tokens.size() != ROOM_COLS || std::find(tokens.begin(), tokens.end(), "") != tokens.end()) {
        report("the row must hold exactly 10 cell tokens, each followed by one blank (\"" + std::string(s) + "\")");
        continue;
      }
      for (std::size_t c = 0; c < tokens.size(); ++c) token(index, row, r, c, tokens[c]);
    }
  }

  // Checks one cell in three steps: the form of the dashes, then each code on its own, then the
  // pair. The first failure ends the check of the cell, so each step can build on the one before.
  void token(std::size_t index, const pugi::xml_node& row, std::size_t r, std::size_t c, std::string_view token) {
    // An empty cell.
    if (token == "*") return;
    auto report = [&](std::string w) {
      failRoom(rooms_[index], row, "cell " + std::to_string(c) + "," + std::to_string(r) + ": bad token \"" +
                                       std::string(token) + "\": " + w);
    };
    // Splitting keeps empty parts, and these tell the forms apart. "Cxx-" gives "Cxx" and an empty
    // part, "Cxx-Fyy" two filled parts, and "Cxx--Fyy" has the empty part in the middle.
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
      std::size_t end = token.find('-', start);
      parts.push_back(token.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
      if (end == std::string_view::npos) break;
      start = end + 1;
    }
    std::vector<std::string_view> codes;
    // Stays false for a token that matches none of the branches, such as one with four parts.
    bool formOk = false;
    if (parts.size() == 1 || (parts.size() == 2 && parts[1].empty())) {
      codes = {parts[0]};
      formOk = !parts[0].empty();
    } else if ((parts.size() == 2) || (parts.size() == 3 && parts[2].empty())) {
      // Two codes joined by one dash, with or without a further dash at the end. A two-part token
      // with an empty second part was taken by the branch above.
      codes = {parts[0], parts[1]};
      formOk = !parts[0].empty() && !parts[1].empty();
    } else if (parts.size() == 3 && parts[1].empty()) {
      // Two codes with a double dash between them: the first ends in its own dash, and the second
      // follows the joining one.
      codes = {parts[0], parts[2]};
      formOk = !parts[0].empty() && !parts[2].empty();
    }
    if (!formOk) {
      report("a cell holds \"*\", one tile code (optionally followed by \"-\") or two codes joined by \"-\"");
      return;
    }
    // Counts cells whose last character is a dash, for expectation(). "Cxx-" and "Cxx-Fyy-" count,
    // "Cxx-Fyy" does not. A well-formed token is not empty, so back() is valid here.
    dashed_ += token.back() == '-';
    for (std::string_view code : codes) {
      // Must come before the lookups below, which read the three letters by index.
      if (code.size() != 3) {
        report(inQuotes(code) + " is not a code of three letters (material, shape, variant)");
        return;
      }
      // A null result covers two cases, which the message separates: a letter that is registered
      // but not used in level documents, and a letter that is no material.
      const MaterialRule* material = findMaterial(code[0]);
      if (!material) {
        report(isRegisteredMaterial(code[0])
                   ? "material " + std::string(1, code[0]) + " is not used by level documents (C, D, E, F, G)"
                   : inQuotes(std::string(1, code[0])) + " is no material letter");
        return;
      }
      auto shape = shapeOfLetter(code[1]);
      // The letter must name a shape, and the material must have that shape; both failures share
      // one message.
      if (!shape || std::find(material->shapes.begin(), material->shapes.end(), *shape) == material->shapes.end()) {
        report(std::string("material ") + material->name + " has no shape \"" + std::string(1, code[1]) + "\"");
        return;
      }
      // Shapes 1 and 34 take their picture variants from a list of their own, so the shape must be
      // known before the third letter can be judged.
      bool square = *shape == 1 || *shape == 34;
      const std::string& variants = square ? material->rc1Variants : material->variants;
      if (variants.find(code[2]) == std::string::npos) {
        report(std::string("material ") + material->name + " has no picture variant \"" + std::string(1, code[2]) +
               "\" for this shape (" + variants + ")");
        return;
      }
    }
    // Reached only if both codes passed, so their first letters are known materials. They are
    // handed over in the order in which the cell lists them.
    if (codes.size() == 2 && !isStackablePair(codes[0][0], codes[1][0]))
      report("a cell stacks ground with texture (C, F), spikes with texture (E, F) or a secret block with back "
             "ground (G, D)");
  }

  void layers(std::size_t index, const pugi::xml_node& node) {
    // Remembers layer names across the whole room, since a repeated layer need not follow directly
    // on the first.
    std::set<std::string> seen;
    std::vector<pugi::xml_node> layers = elements(node);
    if (layers.size() > 3) failRoom(rooms_[index], node, "a room holds at most three layers");
    for (const pugi::xml_node& layer : layers) {
      auto report = [&](std::string w) { failRoom(rooms_[index], layer, w); };
      if (std::string_view(layer.name()) != "layer") {
        report(elementText(layer.name()) + " is no layer");
        continue;
      }
      attributesAre(layer, {"name", "type"}, report);
      std::string name = layer.attribute("name").value(), type = layer.attribute("type").value();
      // The type follows from the name: Static_Back holds sprites, the others hold objects. For an
      // unknown name the type is not judged, which avoids a second message about the same mistake.
      std::string wantType = name == STATIC_BACK ? "sprites" : "objects";
      if (name != STATIC_BACK && name != DYNAMIC_BACK && name != DYNAMIC_FRONT) {
        report("layer \"" + name + "\" is none of Static_Back, Dynamic_Back, Dynamic_Front");
      } else if (type != wantType) {
        report("layer " + name + " is of type \"" + wantType + "\", not \"" + type + "\"");
      }
      // insert() reports whether the name was new; it runs for unknown names too, so these are
      // also caught when repeated.
      if (!seen.insert(name).second) report("layer " + name + " stands twice in the room");
      std::vector<pugi::xml_node> objects = elements(layer);
      if (objects.empty()) report("layer " + name + " is empty; leave an empty layer out");
      // Objects are read even from a layer that failed a check, because other objects may have
      // joints to them and the counts include them.
      for (const pugi::xml_node& o : objects) object(index, name, o);
    }
  }

  void roomVariables(std::size_t index, const pugi::xml_node& node) {
    RoomInfo& r = rooms_[index];
    static const char* names[] = {"settings.disabled", "settings.hidden", "settings.focusMode"};
    static const char* types[] = {"boolean", "boolean", "number"};
    std::vector<pugi::xml_node> vars = elements(node);
    // The three variables are accepted or refused as a whole. The loop stops once ok is false, so
    // a list of the wrong length is not indexed.
    bool ok = vars.size() == 3;
    for (std::size_t i = 0; ok && i < 3; ++i)
      ok = std::string_view(vars[i].name()) == "variable" && attributeNames(vars[i]) == Attributes{"name", "type", "value"} &&
           std::string_view(vars[i].attribute("name").value()) == names[i] &&
           std::string_view(vars[i].attribute("type").value()) == types[i];
    if (!ok) {
      failRoom(r, node,
               "a room's variables are settings.disabled (boolean), settings.hidden (boolean) and settings.focusMode "
               "(number), in this order, each with name, type and value");
      return;
    }
    // In the same order as names, because one index serves both. A value that is no flag is
    // reported and then stored as false.
    bool* flags[] = {&r.disabled, &r.hidden, &r.focusMode};
    for (std::size_t i = 0; i < 3; ++i) {
      std::string value = vars[i].attribute("value").value();
      if (!isFlag(value)) failRoom(r, vars[i], std::string(names[i]) + " is \"" + value + "\"; it is 0 or 1");
      *flags[i] = value == "1";
    }
  }

  // Records the object first and checks it afterwards. The checks on its children are separate
  // methods that take its index and add what they read to the recorded entry.
  void object(std::size_t index, const std::string& layer, const pugi::xml_node& node) {
    objects_.emplace_back();
    // Valid throughout this method, since none of the methods called below appends to objects_.
    ObjectInfo& o = objects_.back();
    const std::size_t self = objects_.size() - 1;
    rooms_[index].objects.push_back(self);
    o.node = node;
    o.room = index;
    o.layer = layer;
    o.className = node.attribute("className").value();
    o.type = node.attribute("type").value();
    std::string id = node.attribute("id").value();
    o.id = digits(id);
    o.rule = findClass(o.className);
    o.decoration = isDecoration(o.className);
    auto report = [&](std::string w) { failObject(objects_[self], node, w); };

    // Read ahead of the other checks so that their messages can already give the coordinates.
    // placed tells that both texts are whole numbers; position() judges the range later.
    if (pugi::xml_node position = node.child("position")) {
      std::string x = position.attribute("x").value(), y = position.attribute("y").value();
      if (isDigits(x) && isDigits(y)) {
        o.x = digits(x);
        o.y = digits(y);
        o.placed = true;
      }
    }
    // The entry stays recorded but its children are not read, so it has no values and no joints.
    if (std::string_view(node.name()) != "object") {
      report(elementText(node.name()) + " is no object");
      return;
    }
    // The list is extended for decorations, which carry one attribute more than gameplay objects.
    Attributes want{"name", "id", "className", "type", "selected"};
    if (o.decoration) want.push_back("smoothing");
    attributesAre(node, want, report);
    if (!isDigits(id) || o.id == 0) report("id \"" + id + "\" is not a positive whole number");
    if (node.attribute("name").value() != lower(o.className))
      report("name is \"" + std::string(node.attribute("name").value()) + "\"; it must be \"" + lower(o.className) +
             "\"");
    if (std::string_view(node.attribute("selected").value()) != "0") report("selected must be 0");

    // Four cases: a decoration, a gameplay class with a rule, a class that is registered but
    // unused in levels, and an unknown name. The last two have no rule, so little more is asked of
    // them below.
    if (o.decoration) {
      if (o.type != "sprite_object") report("a decoration is a \"sprite_object\", not \"" + o.type + "\"");
      if (layer != STATIC_BACK) report("decorations stand on layer Static_Back, not " + layer);
      if (!isFlag(node.attribute("smoothing").value())) report("smoothing is 0 or 1");
      o.values["smoothing"] = node.attribute("smoothing").value();
      // rfind with position 0 tests for a prefix. Trees belong to one background and palms to the
      // other; further pictures are not tied to either.
      if ((o.className.rfind("Tree_", 0) == 0 && background_ != "GameBackground") ||
          (o.className.rfind("Palm_", 0) == 0 && background_ != "GameBackground_2"))
        report("the picture " + o.className + " does not go with the background " + background_);
    } else if (o.rule) {
      if (o.type != "physic_object") report("a gameplay object is a \"physic_object\", not \"" + o.type + "\"");
      if (layer != o.rule->layer) report(o.className + " stands on layer " + o.rule->layer + ", not " + layer);
    } else if (isRegisteredUnused(o.className)) {
      report("class \"" + o.className + "\" has no place in level documents");
    } else {
      report("unknown class \"" + o.className + "\" (the loader would skip this object)");
    }

    // The permitted children in the order they must have; a child's index in this list is its
    // rank.
    std::vector<std::string> order{"position", "dimensions", "flip", "variables", "joints"};
    // The highest rank met so far. After position (0) and variables (3), a flip (2) is reported,
    // but the mark stays at 3, so joints (4) after it is fine.
    std::size_t at = 0;
    std::set<std::string> seen;
    for (const pugi::xml_node& child : elements(node)) {
      std::string tag = child.name();
      auto it = std::find(order.begin(), order.end(), tag);
      if (it == order.end()) {
        report("<" + tag + "> is no child of an object");
        continue;
      }
      std::size_t pos = static_cast<std::size_t>(it - order.begin());
      if (!seen.insert(tag).second || pos < at) {
        report("an object's children are position, dimensions, flip, variables, joints: each at most once, in "
               "this order");
      }
      at = std::max(at, pos);
      // Children that are out of order or repeated are still read, so their contents are checked
      // as well.
      if (tag == "position") position(self, child);
      if (tag == "dimensions") dimensions(self, child);
      if (tag == "flip") flip(self, child);
      if (tag == "variables") variables(self, child);
      if (tag == "joints") joints(self, child);
    }
    ObjectInfo& again = objects_[self];
    // What must be present is asked after all children have been seen. The position is required
    // for an unknown class too.
    if (!seen.count("position")) report("the object has no <position>");
    if (again.decoration) {
      if (!seen.count("dimensions")) report("a decoration carries <dimensions>");
      if (!seen.count("flip")) report("a decoration carries <flip>");
    } else if (again.rule) {
      if (again.rule->flip != ClassRule::NoFlip && !seen.count("flip")) report(again.className + " carries <flip>");
      // A class whose level variables are all optional may leave out <variables> altogether.
      bool needsVariables = std::any_of(again.rule->variables.begin(), again.rule->variables.end(),
                                        [](const VariableRule& v) { return !v.optional; });
      if (needsVariables && !seen.count("variables")) report(again.className + " carries its level variables");
    }
  }

  void position(std::size_t self, const pugi::xml_node& node) {
    ObjectInfo& o = objects_[self];
    auto report = [&](std::string w) { failObject(objects_[self], node, w); };
    // Decorations and classes whose rule allows rotation must carry the attribute. An unknown
    // class is held to x and y alone.
    bool rotated = o.decoration || (o.rule && o.rule->rotation != ClassRule::NoRotation);
    Attributes want{"x", "y"};
    if (rotated) want.push_back("rotation");
    attributesAre(node, want, report);
    std::string x = node.attribute("x").value(), y = node.attribute("y").value();
    // placed was set by object() from the raw texts. A position outside the room is reported but
    // stays placed, so the passes over the whole level still use it.
    if (!o.placed) {
      report("x \"" + x + "\" and y \"" + y + "\" are whole numbers of room pixels");
    } else if (o.x > ROOM_WIDTH - 1 || o.y > 455) {
      report("the position lies outside the room (x 0 to 699, y 0 to 455)");
    }
    // Looked at whenever it is present. Unless the rule allows any angle, the text must be exactly
    // "0".
    if (pugi::xml_attribute rotation = node.attribute("rotation")) {
      std::string value = rotation.value();
      o.values["rotation"] = value;
      bool anyAngle = o.rule && o.rule->rotation == ClassRule::AnyAngle;
      if (anyAngle ? !isReal(value) : value != "0")
        report("rotation is \"" + value + "\"; " + (anyAngle ? "it is a number of degrees" : "it is 0"));
    }
  }

  void dimensions(std::size_t self, const pugi::xml_node& node) {
    ObjectInfo& o = objects_[self];
    auto report = [&](std::string w) { failObject(objects_[self], node, w); };
    if (!o.rule && !o.decoration) return;  // an unknown class is reported once, by its name
    if (!o.decoration) {
      report("only decorations carry <dimensions>");
      return;
    }
    // Sorted because the order of these attributes is free; the list to compare with is therefore
    // in alphabetical order.
    Attributes got = attributeNames(node);
    std::sort(got.begin(), got.end());
    if (got != Attributes{"exactSize", "height", "scaleX", "scaleY", "width"})
      report("<dimensions> has exactSize, width, scaleX, height and scaleY");
    if (std::string_view(node.attribute("exactSize").value()) != "0") report("exactSize is 0");
    if (std::string_view(node.attribute("scaleX").value()) != "100" ||
        std::string_view(node.attribute("scaleY").value()) != "100")
      report("decorations stand at their natural size: scaleX and scaleY 100");
    // The comparison with the picture takes place only if pictureSize() can tell the size. Without
    // a picture to measure, the digit test is all that applies.
    std::string width = node.attribute("width").value(), height = node.attribute("height").value();
    if (!isDigits(width) || !isDigits(height)) {
      report("width and height are the picture's size in whole pixels");
    } else if (auto size = pictureSize(o.className); size && (size->first != digits(width) || size->second != digits(height))) {
      report("width and height are " + width + " x " + height + "; the picture is " + std::to_string(size->first) +
             " x " + std::to_string(size->second));
    }
  }

  // Checks the mirror settings and stores them under "flip.horisontal" and "flip.vertical". The
  // prefix keeps them apart from a level variable called "flip", which mechanisms() reads for
  // levers.
  void flip(std::size_t self, const pugi::xml_node& node) {
    ObjectInfo& o = objects_[self];
    auto report = [&](std::string w) { failObject(objects_[self], node, w); };
    ClassRule::Flip kind = o.decoration ? ClassRule::Both : o.rule ? o.rule->flip : ClassRule::Both;
    if (!o.rule && !o.decoration) return;
    if (kind == ClassRule::NoFlip) {
      report(o.className + " carries no <flip>");
      return;
    }
    // The attribute is spelt "horisontal" in the documents, so the spelling must stay. Classes
    // with one direction of flip carry just that attribute.
    attributesAre(node, kind == ClassRule::Both ? Attributes{"horisontal", "vertical"} : Attributes{"horisontal"}, report);
    for (const char* side : {"horisontal", "vertical"}) {
      pugi::xml_attribute a = node.attribute(side);
      if (!a) continue;
      std::string value = a.value();
      if (!isFlag(value)) report(std::string("flip ") + side + " is \"" + value + "\"; it is 0 or 1");
      o.values[std::string("flip.") + side] = value;
    }
    // Looks up without inserting; an absent side reads as empty text and so counts as not flipped.
    auto valueOf = [&](const char* key) {
      auto it = o.values.find(key);
      return it == o.values.end() ? std::string() : it->second;
    };
    if (o.decoration && (valueOf("flip.vertical") == "1" ||
                         (valueOf("flip.horisontal") == "1" && o.className.rfind("WoodenArrow", 0) != 0)))
      report("decorations stand unflipped (only wooden arrows turn left)");
  }

  // Matches the variables against the rule's list with one cursor, since both must be in the same
  // order and optional entries may be missing.
  void variables(std::size_t self, const pugi::xml_node& node) {
    ObjectInfo& o = objects_[self];
    auto report = [&](std::string w) { failObject(objects_[self], node, w); };
    // An unknown class gets no message here because object() has reported its name already.
    if (!o.rule || o.rule->variables.empty()) {
      if (o.rule || o.decoration) report(o.className + " has no level variables");
      return;
    }
    std::vector<pugi::xml_node> vars = elements(node);
    std::size_t next = 0;
    std::string order;
    for (const VariableRule& v : o.rule->variables) order += (order.empty() ? "" : ", ") + std::string(v.name);
    for (const pugi::xml_node& var : vars) {
      std::string name = var.attribute("name").value();
      // A name that the class does not have is reported and passed over without moving the cursor,
      // so the variables after it are still matched.
      if (std::string_view(var.name()) == "variable" &&
          std::none_of(o.rule->variables.begin(), o.rule->variables.end(),
                       [&](const VariableRule& v) { return name == v.name; })) {
        report(o.className + " has no level variable \"" + name + "\" (it carries " + order + ")");
        continue;
      }
      // Steps over optional entries that were left out. With the rule a, b (optional), c and the
      // document a, c, the cursor goes from b to c and matches.
      while (next < o.rule->variables.size() && o.rule->variables[next].optional && name != o.rule->variables[next].name)
        ++next;
      // Once the order is broken the cursor can no longer be relied on, so the method ends here
      // and does not follow up with messages about variables that seem to be lacking. A repeated
      // name also ends up here, as the cursor has moved past it.
      if (next >= o.rule->variables.size() || name != o.rule->variables[next].name ||
          std::string_view(var.name()) != "variable") {
        report("variable \"" + name + "\" is out of place: " + o.className + " carries " + order + ", in this order");
        return;
      }
      const VariableRule& rule = o.rule->variables[next++];
      attributesAre(var, {"name", "type", "value"}, report);
      std::string type = var.attribute("type").value(), value = var.attribute("value").value();
      std::string wantType = rule.kind == VariableRule::Boolean ? "boolean" : "number";
      if (type != wantType) report("variable " + name + " is of type \"" + wantType + "\", not \"" + type + "\"");
      bool good = rule.kind == VariableRule::Boolean    ? isFlag(value)
                  : rule.kind == VariableRule::Integer  ? isInteger(value)
                  : rule.kind == VariableRule::Unsigned ? isDigits(value)
                                                        : isReal(value);
      // Indexed by the rule's kind, so the order of these texts must follow the order of the
      // enumeration.
      static const char* kinds[] = {"0 or 1", "a whole number", "a whole number of at least 0", "a number"};
      // The range is asked for only when the text has the right form, so outOfRange() receives a
      // readable value.
      if (!good) {
        report("variable " + name + " is \"" + value + "\"; it is " + kinds[rule.kind]);
      } else if (std::optional<std::string> range = rule.outOfRange(value)) {
        report("variable " + name + " is " + value + "; it is " + *range);
      }
      // Stored even after a failed check, so that expectation() can show the text that is really
      // there.
      o.values[name] = value;
    }
    // Entries left after the last variable are missing; the optional ones among them may be.
    for (; next < o.rule->variables.size(); ++next)
      if (!o.rule->variables[next].optional)
        report(o.className + " lacks variable " + o.rule->variables[next].name + " (it carries " + order + ")");
  }

  // Checks each joint by itself and records it. Whether the two ends fit together can be judged
  // only when all objects are known, so that is left to structure().
  void joints(std::size_t self, const pugi::xml_node& node) {
    for (const pugi::xml_node& j : elements(node)) {
      auto report = [&](std::string w) { failObject(objects_[self], j, w); };
      Attributes got = attributeNames(j);
      // The order of a joint's attributes is free. A joint with other attributes is not recorded
      // at all.
      std::sort(got.begin(), got.end());
      if (std::string_view(j.name()) != "joint" || got != Attributes{"id", "name", "objectID", "sync"}) {
        report("a joint is <joint> with id, name, sync and objectID");
        continue;
      }
      std::string id = j.attribute("id").value(), objectID = j.attribute("objectID").value();
      if (!isDigits(id) || digits(id) == 0) report("joint id \"" + id + "\" is not a positive whole number");
      if (!isDigits(objectID)) report("joint objectID \"" + objectID + "\" is not a whole number");
      if (j.attribute("name").value() != "joint_" + id) report("joint " + id + " is named \"joint_" + id + "\"");
      if (std::string_view(j.attribute("sync").value()) != "0") report("joint " + id + ": sync is 0");
      // Recorded even if a number was bad. Such an id becomes 0, which structure() skips.
      objects_[self].joints.push_back({digits(id), digits(objectID), j});
    }
  }

  // Gives nothing when no picture directory is set or the file cannot be loaded, and the caller
  // then skips the comparison. Failed loads are remembered too, so a file is tried once per check.
  std::optional<std::pair<std::uint32_t, std::uint32_t>> pictureSize(const std::string& picture) {
    if (options_.artDir.empty()) return std::nullopt;
    auto cached = pictures_.find(picture);
    if (cached != pictures_.end()) return cached->second;
    std::optional<std::pair<std::uint32_t, std::uint32_t>> size;
    pugi::xml_document svg;
    if (svg.load_file((options_.artDir / (picture + ".svg")).c_str())) {
      pugi::xml_node root = svg.document_element();
      // A width or height that is not a plain whole number counts as 0.
      size = std::make_pair(digits(root.attribute("width").value()), digits(root.attribute("height").value()));
    }
    pictures_[picture] = size;
    return size;
  }

  // ----- what the loader refuses: cells, ids and joint ends
  void structure() {
    std::set<CellRef> cells;
    // The order is judged between direct neighbours in the list. This moves on after a failure as
    // well, so one misplaced room does not condemn all that follow it.
    const RoomInfo* previous = nullptr;
    for (const RoomInfo& r : rooms_) {
      if (r.col >= cols_ || r.row >= rows_)
        failRoom(r, {}, "the room lies outside the map of " + std::to_string(cols_) + " x " + std::to_string(rows_) +
                            " rooms");
      if (!cells.insert({r.col, r.row}).second) failRoom(r, {}, "a second room in the same cell");
      else if (previous && !(CellRef{previous->col, previous->row} < CellRef{r.col, r.row}))
        failRoom(r, {}, "rooms are written column by column, and top down within a column");
      previous = &r;
    }

    // The owners of each id in document order. Malformed ids are left out, as they would otherwise
    // all seem to share the id 0.
    std::map<std::uint32_t, std::vector<std::size_t>> byId;
    for (std::size_t i = 0; i < objects_.size(); ++i)
      if (objects_[i].id) byId[objects_[i].id].push_back(i);
    for (auto& [id, list] : byId) {
      // Each further owner is compared with the first. Three objects with one id add 2 to
      // duplicates_, and permitted sharing is counted as well.
      for (std::size_t k = 1; k < list.size(); ++k) {
        ++duplicates_;
        const ObjectInfo& first = objects_[list[0]];
        const ObjectInfo& again = objects_[list[k]];
        const RoomInfo& a = rooms_[first.room];
        const RoomInfo& b = rooms_[again.room];
        // True if the rooms share an edge. Adding 1 on either side avoids subtracting unsigned
        // numbers, which would wrap at column or row 0.
        bool neighbours = (a.col == b.col && (a.row + 1 == b.row || b.row + 1 == a.row)) ||
                          (a.row == b.row && (a.col + 1 == b.col || b.col + 1 == a.col));
        if (first.className != again.className || !neighbours)
          failObject(again, {}, "id " + std::to_string(id) + " is taken by " + first.className + " in room " +
                                    cellText(a.col, a.row) +
                                    " (a shared id is allowed only between two objects of one class in neighbouring rooms)");
      }
    }

    // Collects the ends of each joint. The pointers lead into the joint lists of objects_, which
    // must not change while this map is in use.
    std::map<std::uint32_t, std::vector<std::pair<std::size_t, const JointEnd*>>> ends;
    for (std::size_t i = 0; i < objects_.size(); ++i)
      for (const JointEnd& j : objects_[i].joints) {
        if (!j.id) continue;
        ends[j.id].emplace_back(i, &j);
        // The named object must exist, be the sole owner of its id and differ from the object
        // itself. The end is already collected above, so the pairing below sees it either way.
        auto target = byId.find(j.objectID);
        const std::string label = "joint " + std::to_string(j.id) + " ";
        if (target == byId.end()) {
          failObject(objects_[i], j.node, label + "names object id " + std::to_string(j.objectID) +
                                              ", which no object of the level has");
        } else if (target->second.size() > 1) {
          failObject(objects_[i], j.node, label + "names id " + std::to_string(j.objectID) + ", which two objects share");
        } else if (j.objectID == objects_[i].id) {
          failObject(objects_[i], j.node, label + "links the object to itself");
        }
      }
    for (auto& [id, list] : ends) {
      const ObjectInfo& first = objects_[list[0].first];
      // Three ends are as wrong as one. The two tests below rely on exactly two entries.
      if (list.size() != 2) {
        failObject(first, list[0].second->node,
                   "joint " + std::to_string(id) + " is written on " + std::to_string(list.size()) +
                       " object(s); a joint stands on both of the two objects that it links");
        continue;
      }
      const ObjectInfo& second = objects_[list[1].first];
      if (list[0].first == list[1].first) {
        failObject(first, list[1].second->node, "joint " + std::to_string(id) + " is listed twice on one object");
        continue;
      }
      if (list[0].second->objectID != second.id || list[1].second->objectID != first.id)
        failObject(second, list[1].second->node,
                   "joint " + std::to_string(id) + ": its two ends must name each other (" + first.className + " id " +
                       std::to_string(first.id) + " and " + second.className + " id " + std::to_string(second.id) + ")");
      // Counts joints that have two ends on two different objects, even if the ends do not name
      // each other.
      ++joints_;
      if (first.room != second.room) ++crossRoomJoints_;
    }
  }

  // ----- the invariants of every level
  void invariants(const LevelTerrain& terrain) {
    // Groups the objects by class in document order. Where one object is expected but several
    // exist, the first one is used for the later tests.
    std::map<std::string, std::vector<std::size_t>> byClass;
    for (std::size_t i = 0; i < objects_.size(); ++i) byClass[objects_[i].className].push_back(i);
    // The first object of the class is accepted and each further one is reported. With none at
    // all, the message points at <map>, the parent of the first room.
    for (const char* cls : {"Hero", "Exit", "Chest"}) {
      auto it = byClass.find(cls);
      std::size_t n = it == byClass.end() ? 0 : it->second.size();
      if (n == 0) fail(rooms_[0].node.parent(), std::string("the level has no ") + cls);
      for (std::size_t k = 1; k < n; ++k)
        failObject(objects_[it->second[k]], {}, std::string("a second ") + cls + "; a level has exactly one");
    }

    std::vector<const RoomInfo*> selected;
    for (const RoomInfo& r : rooms_)
      if (r.selected) selected.push_back(&r);
    if (selected.empty()) fail(rooms_[0].node.parent(), "no room is selected; the start room has selected 1");
    for (std::size_t k = 1; k < selected.size(); ++k)
      failRoom(*selected[k], {}, "a second selected room (room " + cellText(selected[0]->col, selected[0]->row) +
                                     " is selected already); exactly one room is the start room");
    // Compared only when the start room is unambiguous; otherwise the messages above have said
    // enough. The addresses may be compared because both lead into rooms_.
    if (selected.size() == 1 && byClass.count("Hero")) {
      const ObjectInfo& hero = objects_[byClass["Hero"][0]];
      if (&rooms_[hero.room] != selected[0])
        failRoom(*selected[0], {}, "the selected room must be the room of the Hero (room " +
                                       cellText(rooms_[hero.room].col, rooms_[hero.room].row) + ")");
    }

    stars_ = byClass.count("Star") ? static_cast<std::uint32_t>(byClass["Star"].size()) : 0;
    if (byClass.count("Exit")) {
      const ObjectInfo& exit = objects_[byClass["Exit"][0]];
      auto it = exit.values.find("stars");
      // If the text is no number, exitStars_ stays 0 and the comparison with the stars placed is
      // left out.
      if (it != exit.values.end() && isDigits(it->second)) {
        exitStars_ = digits(it->second);
        // This test must come first: the subtraction after it is unsigned and would wrap. With 10
        // stars placed, an exit that asks for 6 leaves 4 spare and passes, and one that asks for 5
        // fails.
        if (exitStars_ > stars_)
          failObject(exit, {}, "the exit asks for " + it->second + " stars; the level places only " +
                                   std::to_string(stars_));
        else if (stars_ - exitStars_ > MAX_SPARE_STARS)
          failObject(exit, {}, "the exit asks for " + it->second + " of " + std::to_string(stars_) +
                                   " stars; at most 4 stars are spare");
      }
    }

    std::uint32_t locked = 0;
    for (const ObjectInfo& o : objects_) {
      if (o.className == "Door") {
        // A door without the variable counts as unlocked and therefore needs a joint.
        bool hasLock = o.values.count("hasLock") && o.values.at("hasLock") == "1";
        locked += hasLock;
        if (hasLock && !o.joints.empty()) failObject(o, {}, "a locked door opens with a key and has no joint");
        if (!hasLock && o.joints.empty()) failObject(o, {}, "a door without a lock is linked to its switch by a joint");
      }
      if ((o.className == "Lever" || o.className == "Button") && o.joints.empty())
        failObject(o, {}, "a " + o.className + " is linked by at least one joint");
      // Stars and keys are tested at their position as a single point, the hero below as a full
      // circle. All of them are converted to map coordinates first.
      if ((o.className == "Star" || o.className == "Key") && o.placed &&
          terrain.solidAt(worldX(o), worldY(o)))
        failObject(o, {}, "the " + lower(o.className) + " lies inside solid ground");
      if (o.className == "Hero" && o.placed && terrain.circleInSolid(worldX(o), worldY(o), HERO_RADIUS))
        failObject(o, {}, "the hero starts inside solid ground (its ball has a radius of 29 px)");
    }
    std::uint32_t keys = byClass.count("Key") ? static_cast<std::uint32_t>(byClass["Key"].size()) : 0;
    // Compares the totals only; which key belongs to which door is not examined.
    if (keys != locked)
      fail(rooms_[0].node.parent(), "the level places " + std::to_string(keys) + " key(s) for " +
                                        std::to_string(locked) + " locked door(s); each locked door has its key");

    // Rooms: one group through shared edges, a free ring around them, disabled rooms closing others.
    std::map<CellRef, const RoomInfo*> cells;
    // emplace keeps the first room of a cell that is taken twice; structure() has reported the
    // second.
    for (const RoomInfo& r : rooms_) cells.emplace(CellRef{r.col, r.row}, &r);
    // Spreads from the first room to neighbours across shared edges. Whatever is not reached by
    // the end belongs to another group.
    std::set<CellRef> reached{{rooms_[0].col, rooms_[0].row}};
    std::vector<CellRef> queue{{rooms_[0].col, rooms_[0].row}};
    while (!queue.empty()) {
      CellRef c = queue.back();
      queue.pop_back();
      static constexpr std::pair<int, int> steps[] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
      for (auto [dc, dr] : steps) {
        // A step left from column 0 becomes 4294967295 when cast back. No room can have that
        // column, as numbers in the document have nine digits at most, so the lookup simply fails.
        CellRef n{static_cast<std::uint32_t>(std::int64_t(c.col) + dc), static_cast<std::uint32_t>(std::int64_t(c.row) + dr)};
        // A room is queued only when it is newly reached, which makes the loop end.
        if (cells.count(n) && reached.insert(n).second) queue.push_back(n);
      }
    }
    for (const RoomInfo& r : rooms_)
      if (!reached.count({r.col, r.row}))
        failRoom(r, {}, "the room shares no edge with the group of room " + cellText(rooms_[0].col, rooms_[0].row) +
                            "; the rooms form one group");

    for (const RoomInfo& r : rooms_) {
      const RoomTiles& own = terrain.room({r.col, r.row});
      // True if every cell along one line of the room holds at least one tile of a solid material.
      // For a vertical line the second argument is a column and i runs over the rows; otherwise it
      // is the other way round.
      auto closed = [&](bool vertical, std::uint32_t line) {
        for (std::uint32_t i = 0; i < (vertical ? ROOM_ROWS : ROOM_COLS); ++i) {
          bool solid = false;
          for (const std::string& code : vertical ? own.at(line, i) : own.at(i, line)) {
            const MaterialRule* m = findMaterial(code[0]);
            solid = solid || (m && m->solid);
          }
          if (!solid) return false;
        }
        return true;
      };
      // Asks only about sides that lie on the rim of the map. A room in the middle passes at once,
      // and in a map one room wide both the left and the right side must be closed. The tests of
      // cols_ and rows_ prevent a wrap below 0.
      if ((r.col == 0 && !closed(true, 0)) || (r.row == 0 && !closed(false, 0)) ||
          (cols_ && r.col == cols_ - 1 && !closed(true, ROOM_COLS - 1)) ||
          (rows_ && r.row == rows_ - 1 && !closed(false, ROOM_ROWS - 1)))
        failRoom(r, {}, "the room lies on the grid's outer ring, which stays free for the wall builder (a room "
                        "there closes its outer side with its own ground)");
      // The remaining rules concern disabled rooms alone.
      if (!r.disabled) continue;
      for (std::size_t i : r.objects) failObject(objects_[i], {}, "a disabled room holds no objects");
      // True if a room exists in that cell and is not disabled. The arguments are signed so that
      // the cell before column or row 0 can be recognised and refused.
      auto playable = [&](std::int64_t c, std::int64_t rr) {
        auto it = cells.find({static_cast<std::uint32_t>(c), static_cast<std::uint32_t>(rr)});
        return c >= 0 && rr >= 0 && it != cells.end() && !it->second->disabled;
      };
      if (!playable(r.col, std::int64_t(r.row) + 1))
        failRoom(r, {}, "a disabled room stands directly above a playable room");
      bool up = playable(r.col, std::int64_t(r.row) - 1), down = playable(r.col, std::int64_t(r.row) + 1);
      bool left = playable(std::int64_t(r.col) - 1, r.row), right = playable(std::int64_t(r.col) + 1, r.row);
      for (std::uint32_t c = 0; c < ROOM_COLS; ++c)
        for (std::uint32_t rr = 0; rr < ROOM_ROWS; ++rr) {
          if (!own.has(c, rr)) continue;
          // Tiles may lie at most two cells deep from an edge shared with a playable room. If the
          // only such neighbour is on the right, columns 8 and 9 of the 10 are allowed.
          bool near = (up && rr <= 1) || (down && rr >= ROOM_ROWS - 2) || (left && c <= 1) || (right && c >= ROOM_COLS - 2);
          if (!near)
            failRoom(r, {}, "cell " + cellText(c, rr) + ": a disabled room holds tiles only in the two rows or "
                                                        "columns beside the edges it shares with playable rooms");
        }
    }
  }

  // ----- mechanisms: paired levers show one angle, so they start on one side; a lift stays on the map
  void mechanisms() {
    std::map<std::uint32_t, std::vector<std::size_t>> byId;
    for (std::size_t i = 0; i < objects_.size(); ++i)
      if (objects_[i].id) byId[objects_[i].id].push_back(i);
    // Takes the default when the variable is absent, since optional variables may be left out of
    // the document.
    auto flag = [](const ObjectInfo& o, const char* name, bool otherwise) {
      auto it = o.values.find(name);
      return it == o.values.end() ? otherwise : it->second == "1";
    };
    auto side = [](bool left) { return std::string(left ? "1" : "0"); };
    for (std::size_t i = 0; i < objects_.size(); ++i) {
      const ObjectInfo& lever = objects_[i];
      if (lever.className != "Lever") continue;
      const bool flip = flag(lever, "flip", false);
      for (const JointEnd& j : lever.joints) {
        auto target = byId.find(j.objectID);
        // Unknown and shared ids were reported by structure(), and there is no single partner to
        // compare with.
        if (target == byId.end() || target->second.size() != 1) continue;
        const ObjectInfo& other = objects_[target->second[0]];
        const std::string joint = "joint " + std::to_string(j.id) + " pairs this lever with ";
        // Two linked levers list each other, so the pair is looked at only from the one that comes
        // first in the document. Otherwise it would be reported twice.
        if (other.className == "Lever" && target->second[0] > i && flag(other, "flip", false) != flip)
          failObject(lever, j.node, joint + "Lever id " + std::to_string(other.id) + ", which starts on the other side (flip " +
                                        side(flip) + " and " + side(!flip) +
                                        "); paired levers share one angle and start on one side");
        // An elevator has its own lever unless hasLever says otherwise, and flipLever defaults to
        // false. A lever with flip 1 linked to an elevator that states neither is therefore
        // reported.
        if (other.className == "Elevator" && flag(other, "hasLever", true) && flag(other, "flipLever", false) != flip)
          failObject(lever, j.node, joint + "the own lever of Elevator id " + std::to_string(other.id) +
                                        ", which starts on the other side (flip " + side(flip) + ", flipLever " +
                                        side(!flip) + "); paired levers share one angle and start on one side");
      }
    }
    const double mapHeight = rows_ * ROOM_HEIGHT;
    for (const ObjectInfo& o : objects_) {
      if (o.className != "Elevator" || !o.placed) continue;
      auto weight = o.values.find("weight");
      // A missing weight counts as 2. The lower bound of 1 keeps the travel from becoming negative
      // when the weight is 0 or malformed.
      const std::uint32_t nodes = std::max<std::uint32_t>(weight == o.values.end() ? 2 : digits(weight->second), 1);
      const double travel = (nodes - 1.0) * ELEVATOR_NODE;
      const double at = worldY(o);
      // y grows downwards. A lifted platform starts at the upper end of its travel, any other at
      // the lower end. Weight 3 at y 300 travels 140 px: unlifted it spans 160 to 332, lifted 300
      // to 472, both with the platform's 32 px included.
      const double upper = flag(o, "isLifted", false) ? at : at - travel;
      const double lower = upper + travel + ELEVATOR_HEIGHT;
      if (upper < 0 || lower > mapHeight)
        failObject(o, {}, "its travel of " + number(travel) + " px leaves the map: the platform spans y " + number(upper) +
                              " to " + number(lower) + " of the map's 0 to " + number(mapHeight));
    }
  }

  // Turns a position within the room into one on the whole map. Callers test placed first, since x
  // and y are 0 without a usable position.
  double worldX(const ObjectInfo& o) const { return rooms_[o.room].col * ROOM_WIDTH + o.x; }
  double worldY(const ObjectInfo& o) const { return rooms_[o.room].row * ROOM_HEIGHT + o.y; }

  // ----- the slot's own row
  void expectation(const LevelTerrain& terrain) {
    const LevelExpectation& e = *expected_;
    const pugi::xml_node root = rooms_[0].node.parent();
    // Generic because numbers and texts both pass through it; toText() decides how they are shown.
    auto mismatch = [&](const pugi::xml_node& node, const std::string& what, auto got, auto want) {
      fail(node, what + " is " + toText(got) + "; level " + std::to_string(e.level) + " has " + toText(want));
    };
    if (cols_ != e.cols || rows_ != e.rows)
      fail(root, "the grid is " + std::to_string(cols_) + " x " + std::to_string(rows_) + "; level " +
                     std::to_string(e.level) + " has " + std::to_string(e.cols) + " x " + std::to_string(e.rows));
    if (levelTime_ != e.levelTime) mismatch(root.child("settings"), "levelTime", levelTime_, e.levelTime);
    if (background_ != e.commonBackground) mismatch(root, "commonBackground", background_, e.commonBackground);

    // Both lists are compared as ordered text, so the same rooms in another order are also a
    // mismatch.
    std::vector<std::string> got, want;
    for (const RoomInfo& r : rooms_) got.push_back(cellText(r.col, r.row));
    for (const RoomExpectation& r : e.rooms) want.push_back(cellText(r.col, r.row));
    if (got != want) fail(root, "the rooms are " + joined(got) + "; level " + std::to_string(e.level) + " has " + joined(want));

    for (const RoomExpectation& re : e.rooms) {
      auto it = std::find_if(rooms_.begin(), rooms_.end(), [&](const RoomInfo& r) { return r.col == re.col && r.row == re.row; });
      // An expected room that is missing was covered by the comparison of the lists above, so its
      // contents are not listed one by one.
      if (it == rooms_.end()) continue;
      const RoomInfo& r = *it;
      auto flag = [&](const char* name, bool has, bool wantFlag) {
        if (has != wantFlag)
          failRoom(r, {}, std::string(name) + " is " + (has ? "1" : "0") + "; level " + std::to_string(e.level) +
                              " has " + (wantFlag ? "1" : "0") + " here");
      };
      flag("selected", r.selected, re.selected);
      flag("settings.disabled", r.disabled, re.disabled);
      flag("settings.hidden", r.hidden, re.hidden);
      flag("settings.focusMode", r.focusMode, re.focusMode);
      // Counts codes, not cells: a cell that stacks two codes adds 2.
      std::uint32_t roomTiles = 0;
      const RoomTiles& own = terrain.room({r.col, r.row});
      for (std::uint32_t c = 0; c < ROOM_COLS; ++c)
        for (std::uint32_t rr = 0; rr < ROOM_ROWS; ++rr) roomTiles += static_cast<std::uint32_t>(own.at(c, rr).size());
      if (roomTiles != re.tiles)
        failRoom(r, {}, "the room holds " + std::to_string(roomTiles) + " tiles; level " + std::to_string(e.level) +
                            " has " + std::to_string(re.tiles) + " here");

      std::map<std::string, std::uint32_t> counts;
      for (std::size_t i : r.objects) ++counts[objects_[i].className];
      compareCounts(counts, re.objects, [&](const std::string& n, std::uint32_t got, std::uint32_t want) {
        failRoom(r, {}, "the room holds " + std::to_string(got) + " " + n + "; level " + std::to_string(e.level) +
                            " has " + std::to_string(want) + " here");
      });
      // These values hold for all objects of the class in the room. Values that differ from object
      // to object are matched in instances().
      for (const ClassValues& cv : re.values)
        for (std::size_t i : r.objects) {
          const ObjectInfo& o = objects_[i];
          if (o.className != cv.className) continue;
          for (const auto& [name, value] : cv.values) {
            auto v = o.values.find(name);
            // Tells a missing value from an empty one, which would appear as a pair of quotes.
            std::string has = v == o.values.end() ? "absent" : "\"" + v->second + "\"";
            if (v == o.values.end() || v->second != value)
              failObject(o, {}, name + " is " + has + "; level " + std::to_string(e.level) + " has \"" + value + "\"");
          }
        }
    }

    // A loop of its own, so that the messages about single objects follow the plain comparisons
    // for all rooms.
    for (const RoomExpectation& re : e.rooms) {
      auto it = std::find_if(rooms_.begin(), rooms_.end(), [&](const RoomInfo& r) { return r.col == re.col && r.row == re.row; });
      if (it != rooms_.end()) instances(*it, re, e.level);
    }

    std::uint32_t decorations = 0;
    for (const ObjectInfo& o : objects_) decorations += o.decoration;
    if (joints_ != e.joints) mismatch(root, "the number of joints", joints_, e.joints);
    if (crossRoomJoints_ != e.crossRoomJoints) mismatch(root, "the number of joints between rooms", crossRoomJoints_, e.crossRoomJoints);
    if (stars_ != e.stars) mismatch(root, "the number of stars placed", stars_, e.stars);
    if (exitStars_ != e.exitStars) mismatch(root, "the stars the exit asks for", exitStars_, e.exitStars);
    if (decorations != e.decorations) mismatch(root, "the number of decorations", decorations, e.decorations);
    if (duplicates_ != e.duplicateIds) mismatch(root, "the number of shared object ids", duplicates_, e.duplicateIds);

    // A cell with two codes adds 2 to tiles, 1 to cells and 1 to stacked.
    std::uint32_t tiles = 0, cells = 0, stacked = 0;
    std::map<std::string, std::uint32_t> codes;
    for (const auto& [cell, room] : terrain.rooms())
      for (std::uint32_t c = 0; c < ROOM_COLS; ++c)
        for (std::uint32_t r = 0; r < ROOM_ROWS; ++r) {
          const auto& stack = room.at(c, r);
          tiles += static_cast<std::uint32_t>(stack.size());
          cells += !stack.empty();
          stacked += stack.size() > 1;
          for (const std::string& code : stack) ++codes[code];
        }
    if (tiles != e.tiles) mismatch(root, "the number of tiles", tiles, e.tiles);
    // The figure is optional. It is compared with the count that token() took from the raw text.
    if (e.dashedCells && dashed_ != *e.dashedCells)
      mismatch(root, "the number of cells ending in a dash", dashed_, *e.dashedCells);
    if (cells != e.tileCells) mismatch(root, "the number of cells with tiles", cells, e.tileCells);
    if (stacked != e.stackedCells) mismatch(root, "the number of stacked cells", stacked, e.stackedCells);
    compareCounts(codes, e.codes, [&](const std::string& code, std::uint32_t got, std::uint32_t want) {
      mismatch(root, "the number of tiles " + code, got, want);
    });

    // Rooms and tile counts are turned into text such as "0,1 (12 tiles)", so one comparison
    // covers number, order and size.
    std::vector<std::string> walls, wantWalls;
    for (const WallRoom& w : terrain.wallRooms()) walls.push_back(cellText(w.cell.col, w.cell.row) + " (" + std::to_string(w.tiles.size()) + " tiles)");
    for (const WallExpectation& w : e.walls) wantWalls.push_back(cellText(w.col, w.row) + " (" + std::to_string(w.tiles) + " tiles)");
    if (walls != wantWalls)
      fail(root, "the wall builder adds the rooms " + joined(walls) + "; level " + std::to_string(e.level) + " has " +
                     joined(wantWalls));
  }

  // The room's objects of each class named in `instances` against those entries, one to one: a
  // failure names every entry that no object of the class can be given.
  void instances(const RoomInfo& r, const RoomExpectation& re, std::int32_t level) {
    // A set, so that a class with several entries is handled once.
    std::set<std::string> classes;
    for (const ClassValues& cv : re.instances) classes.insert(cv.className);
    for (const std::string& cls : classes) {
      std::vector<const ClassValues*> entries;
      for (const ClassValues& cv : re.instances)
        if (cv.className == cls) entries.push_back(&cv);
      std::vector<const ObjectInfo*> objects;
      for (std::size_t i : r.objects)
        if (objects_[i].className == cls) objects.push_back(&objects_[i]);
      if (objects.size() != entries.size()) continue;  // the object counts report it
      // True if the object has each value the entry lists, with exactly that text. Further values
      // of the object do not matter, so an entry without values fits any object.
      auto fits = [](const ObjectInfo& o, const ClassValues& cv) {
        return std::all_of(cv.values.begin(), cv.values.end(), [&](const auto& nv) {
          auto v = o.values.find(nv.first);
          return v != o.values.end() && v->second == nv.second;
        });
      };
      // Gives entry k a free object and tries the rest, taking the object back if that fails.
      // Going back is needed: if the first entry fits A and B but the second only A, the first
      // must let go of A and take B.
      std::function<bool(std::size_t, std::vector<bool>&)> assign = [&](std::size_t k, std::vector<bool>& taken) {
        if (k == entries.size()) return true;
        for (std::size_t o = 0; o < objects.size(); ++o) {
          if (taken[o] || !fits(*objects[o], *entries[k])) continue;
          taken[o] = true;
          if (assign(k + 1, taken)) return true;
          taken[o] = false;
        }
        return false;
      };
      std::vector<bool> taken(objects.size(), false);
      if (assign(0, taken)) continue;
      bool named = false;
      // Names the entries that fit no object at all. If each entry fits something and the matching
      // still fails, several entries compete for the same objects, and the general message below
      // is given.
      for (const ClassValues* cv : entries) {
        if (std::any_of(objects.begin(), objects.end(), [&](const ObjectInfo* o) { return fits(*o, *cv); })) continue;
        std::string values;
        for (const auto& [name, value] : cv->values) values += (values.empty() ? "" : ", ") + name + " " + inQuotes(value);
        failRoom(r, {}, "no " + cls + " here carries level " + std::to_string(level) + "'s " + values);
        named = true;
      }
      if (!named)
        failRoom(r, {}, "the " + cls + " objects cannot be matched one to one with level " + std::to_string(level) +
                            "'s values for them");
    }
  }

  template <class T>
  static std::string toText(const T& v) {
    // Decided at compile time because std::to_string does not accept text. A std::string_view does
    // not convert to std::string implicitly, so it would land in the number branch and not
    // compile.
    if constexpr (std::is_convertible_v<T, std::string>) return inQuotes(v);
    else return std::to_string(v);
  }

  // A view, not a copy; where() also relies on it being the text whose line starts were recorded.
  std::string_view text_;
  std::string name_;
  // Null when there is nothing to compare with; expectation() is then not called.
  const LevelExpectation* expected_;
  const CheckOptions& options_;
  std::vector<std::string>& out_;
  std::vector<std::size_t> lineStarts_;

  std::uint32_t cols_ = 0, rows_ = 0, levelTime_ = 0;
  std::string background_;
  // Filled by map() alone. The later passes keep pointers and references into this list and the
  // next, so nothing may be added after that.
  std::vector<RoomInfo> rooms_;
  std::vector<ObjectInfo> objects_;
  // An entry without a size stands for a picture that could not be loaded.
  std::map<std::string, std::optional<std::pair<std::uint32_t, std::uint32_t>>> pictures_;
  // token() counts dashed_, structure() counts joints and shared ids, and invariants() sets the
  // star figures. expectation() reads them all.
  std::uint32_t joints_ = 0, crossRoomJoints_ = 0, duplicates_ = 0, stars_ = 0, exitStars_ = 0, dashed_ = 0;
};

}  // namespace

// Returns an empty list of failures if no rule was broken. The references that Run holds need to
// last only for this one statement; expected may be null.
CheckResult checkLevel(std::string_view text, std::string_view documentName, const LevelExpectation* expected,
                       const CheckOptions& options) {
  CheckResult result;
  Run(text, documentName, expected, options, result.failures).go();
  return result;
}

// Gives the level number for names such as "Level_12.xml", with or without directories before a
// "/", and 0 for any other name.
std::int32_t levelNumberOfName(std::string_view fileName) {
  std::size_t slash = fileName.find_last_of('/');
  if (slash != std::string_view::npos) fileName.remove_prefix(slash + 1);
  // Eleven characters are the six of "Level_", at least one digit and the four of ".xml". The
  // length is tested before the ending is cut out, so that subtraction cannot wrap.
  if (fileName.rfind("Level_", 0) != 0 || fileName.size() < 11 || fileName.substr(fileName.size() - 4) != ".xml")
    return 0;
  // What is left between prefix and ending: for "Level_12.xml", twelve characters long, the two
  // from position 6.
  std::string_view n = fileName.substr(6, fileName.size() - 10);
  // A leading zero is refused, so each level has one spelling: "Level_07.xml" gives 0.
  if (!isDigits(n) || n[0] == '0') return 0;
  std::uint32_t v = digits(n);
  // Numbers above 30 count as no level, so "Level_31.xml" also gives 0.
  return v >= 1 && v <= 30 ? static_cast<std::int32_t>(v) : 0;
}

}  // namespace leveltools
