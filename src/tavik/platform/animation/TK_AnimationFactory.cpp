/*
 * Turns an XML document or an art-symbol clip into one pose per bone per frame and registers the
 * result by name. Both parseFromXML forms end in DocumentReader, which goes through states, parts
 * and keys and spreads the keys over the frames. parseFromMovieClip steps a clip through its
 * frames and records where its children stand. In both, a frame's poses follow the order of
 * data->bones, so index j means the same bone throughout. Registration is the last step, so a
 * failed read leaves the table as it was.
 */
#include "tavik/platform/animation/TK_AnimationFactory.h"

#include <cmath>
#include <vector>

#include "runtime/ArtSymbol.h"
#include "runtime/Errors.h"
#include "runtime/Log.h"
#include "runtime/VectorClip.h"
#include "runtime/Xml.h"
#include "tavik/platform/utils/global/getClassName.h"

namespace tavik {
namespace {

constexpr double kDegreesToRadians = 3.141592653589793 / 180;

// The defaults are the values of missing attributes. l holds a whole number but is a double, so
// that blending divides without truncation.
struct Key {
  double l = 1, x = 0, y = 0, r = 0, sx = 1, sy = 1;
};

// Keeps element children in document order and passes over text and comments, so positions count
// elements alone.
std::vector<pugi::xml_node> elements(const pugi::xml_node& node) {
  std::vector<pugi::xml_node> out;
  for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_element) out.push_back(c);
  return out;
}

// Reads one document into a fresh TK_AnimationData, reporting the element at fault.
class DocumentReader {
 public:
  DocumentReader(std::string_view documentName, double scale) : document_(documentName), scale_(scale) {}

  std::shared_ptr<TK_AnimationData> read(const pugi::xml_node& xml) {
    pugi::xml_node root = xml;
    // Given a whole document, the first element in it becomes the root; any other node is taken as
    // the root itself.
    if (xml.type() == pugi::node_document) {
      root = pugi::xml_node();
      for (pugi::xml_node c = xml.first_child(); c && !root; c = c.next_sibling())
        if (c.type() == pugi::node_element) root = c;
    }
    if (!root) fail("", "the document has no root element");
    auto data = std::make_shared<TK_AnimationData>();
    std::vector<pugi::xml_node> states = elements(root);
    if (states.empty()) fail("<" + std::string(root.name()) + ">", "the animation has no state");
    for (std::size_t s = 0; s < states.size(); ++s) readState(*data, states[s], s);
    return data;
  }

 private:
  [[noreturn]] void fail(const std::string& where, const std::string& what) const {
    throw runtime::Error(document_ + ": " + (where.empty() ? "" : where + ": ") + what);
  }

  // A missing attribute quietly gives def, while one that is present but unreadable raises an
  // error.
  double number(const pugi::xml_node& node, const char* attr, double def, const std::string& where) const {
    pugi::xml_attribute a = node.attribute(attr);
    if (!a) return def;
    auto v = runtime::Xml::parseNumber(a.value());
    if (!v) fail(where, std::string("attribute ") + attr + " is not a number: \"" + a.value() + "\"");
    return *v;
  }

  // The first state defines the bones. Each later state must list the same part names in the same
  // order, because poses are matched to bones by position.
  void readState(TK_AnimationData& data, const pugi::xml_node& node, std::size_t index) {
    std::string name = runtime::Xml::attrString(node, "name");
    std::string where = "state " + std::to_string(index + 1) + " \"" + name + "\"";
    if (!node.attribute("l")) fail(where, "attribute l (the frame count) is missing");
    // Truncation comes before the range checks: 2.7 counts as 2 frames, and 0.9 becomes 0 and is
    // refused.
    double l = std::trunc(number(node, "l", 0, where));
    if (l < 1) fail(where, "the state has no frames (l must be at least 1)");
    // Must precede the cast below, since converting a double too large for the integer type is
    // undefined.
    if (l > TK_AnimationFactory::MAX_STATE_FRAMES)
      fail(where, "the state is too long (at most " + std::to_string(TK_AnimationFactory::MAX_STATE_FRAMES) +
                      " frames)");
    auto frames = static_cast<std::uint32_t>(l);
    auto state = std::make_unique<TK_TavikClipState>(frames, 0, name);

    std::vector<pugi::xml_node> parts = elements(node);
    bool first = index == 0;
    if (!first && parts.size() != data.bones.size())
      fail(where, "the state has " + std::to_string(parts.size()) + " parts where the first state has " +
                      std::to_string(data.bones.size()));
    for (std::size_t p = 0; p < parts.size(); ++p) {
      const pugi::xml_node& part = parts[p];
      std::string partWhere = where + ", part " + std::to_string(p + 1) + " <" + part.name() + ">";
      std::vector<Key> keys = readKeys(part, partWhere);
      if (first) {
        // The type is read from the first state alone; later states are compared by name.
        std::string type = runtime::Xml::attrString(part, "type");
        if (type != TK_AnimationFactory::SPRITE && type != TK_AnimationFactory::MOVIE_CLIP)
          fail(partWhere, "type must be \"Sprite\" or \"MovieClip\", not \"" + type + "\"");
        const Key& k = keys.front();
        data.bones.push_back({part.name(), type, {k.x, k.y, k.r, k.sx, k.sy}});
      } else if (data.bones[p].name != part.name()) {
        fail(partWhere, "the first state has <" + data.bones[p].name + "> in this place");
      }
      addPoses(*state, keys);
    }
    data.states.push_back(std::move(state));
  }

  std::vector<Key> readKeys(const pugi::xml_node& part, const std::string& where) const {
    std::vector<Key> keys;
    std::vector<pugi::xml_node> nodes = elements(part);
    if (nodes.empty()) fail(where, "the part has no key");
    for (std::size_t i = 0; i < nodes.size(); ++i) {
      std::string keyWhere = where + ", key " + std::to_string(i + 1);
      const pugi::xml_node& n = nodes[i];
      Key k;
      k.l = std::trunc(number(n, "l", 1, keyWhere));
      // Keeps the blend from dividing by zero.
      if (k.l < 1) k.l = 1;
      k.x = number(n, "x", 0, keyWhere);
      k.y = number(n, "y", 0, keyWhere);
      k.r = number(n, "r", 0, keyWhere) * kDegreesToRadians;
      k.sx = number(n, "sx", 1, keyWhere);
      k.sy = number(n, "sy", 1, keyWhere);
      keys.push_back(k);
    }
    return keys;
  }

  // One pose per frame: frame 1 is key 0, each key blends linearly towards the next over its
  // `l` frames, and the last key blends towards key 0. Keys run out modulo their count.
  void addPoses(TK_TavikClipState& state, const std::vector<Key>& keys) const {
    // Keys at x 0 (l 2) and x 10 (l 3) give 0, 5, 10, 6.67 and 3.33 over five frames; a sixth
    // would be back at 0. A state longer than its keys repeats the cycle, and a shorter one cuts
    // it off.
    const std::size_t n = keys.size();
    std::size_t i = 0;
    double t = 0;
    for (auto& frame : state.frames) {
      const Key& a = keys[i % n];
      const Key& b = keys[(i + 1) % n];
      if (n == 1) {
        frame.push_back({a.x * scale_, a.y * scale_, a.r, a.sx, a.sy});
      } else {
        auto blend = [&](double from, double to) { return from + (to - from) / a.l * t; };
        // Rotation blends as a plain number, not the short way round: from 350 to 10 degrees it
        // turns back through 180.
        frame.push_back({blend(a.x * scale_, b.x * scale_), blend(a.y * scale_, b.y * scale_), blend(a.r, b.r),
                         blend(a.sx, b.sx), blend(a.sy, b.sy)});
      }
      // At t == l the frame has just shown the next key exactly, so the next stretch begins at t
      // 1, not 0, and no key is shown twice. The exact comparison works because both are whole
      // numbers.
      if (t == a.l) {
        ++i;
        t = 0;
      }
      ++t;
    }
  }

  std::string document_;
  double scale_;
};

BonePose poseOf(const runtime::DisplayObject& child) {
  double degrees = child.rotation();
  if (degrees < 0) degrees += 360;
  return {child.x(), child.y(), degrees * kDegreesToRadians, child.scaleX(), child.scaleY()};
}

// The art symbol a clip's child stands for: a nested clip's symbol, or the symbol a part's id
// names. Empty for children that are not clips.
std::string boneClassOf(const runtime::DisplayObject& child) {
  if (auto* clip = dynamic_cast<const runtime::VectorClip*>(&child)) return clip->symbolName();
  return child.name();
}

}  // namespace

// Allocated once and never freed, so lookups still work while static objects are destroyed at
// exit.
std::unordered_map<std::string, std::shared_ptr<const TK_AnimationData>>& TK_AnimationFactory::animations() {
  static auto* table = new std::unordered_map<std::string, std::shared_ptr<const TK_AnimationData>>();
  return *table;
}

std::shared_ptr<const TK_AnimationData> TK_AnimationFactory::parseFromXML(const std::string& name,
                                                                          const pugi::xml_node& xml, double scale,
                                                                          std::string_view documentName) {
  std::string label = documentName.empty() ? "animation \"" + name + "\"" : std::string(documentName);
  std::shared_ptr<const TK_AnimationData> data = DocumentReader(label, scale).read(xml);
  animations()[name] = data;
  return data;
}

std::shared_ptr<const TK_AnimationData> TK_AnimationFactory::parseFromXML(const std::string& name,
                                                                          std::string_view xmlText, double scale,
                                                                          std::string_view documentName) {
  std::string label = documentName.empty() ? "animation \"" + name + "\"" : std::string(documentName);
  pugi::xml_document doc;
  runtime::Xml::parse(doc, xmlText, label);
  // The label is passed on, so errors in syntax and in structure name the document alike.
  return parseFromXML(name, doc, scale, label);
}

std::shared_ptr<const TK_AnimationData> TK_AnimationFactory::parseFromMovieClip(const std::string& name,
                                                                                const runtime::ClassInfo& clipClass) {
  const auto* factory = clipClass.factoryAs<runtime::DisplayObjectFactory>();
  // A class without a factory, an empty factory and an object that is no clip all end in a null
  // clip and the error below.
  std::shared_ptr<runtime::DisplayObject> instance = factory && *factory ? (*factory)() : nullptr;
  auto clip = std::dynamic_pointer_cast<runtime::VectorClip>(instance);
  if (!clip) throw runtime::Error("Class " + clipClass.qualifiedName + " makes no clip to sample an animation from");
  // Frame 1 must be showing before the children are listed, as it decides the bones and their
  // starting poses.
  clip->gotoAndStop(1);

  auto data = std::make_shared<TK_AnimationData>();
  // Read again after each gotoAndStop below, so this reference has to follow the clip's current
  // children.
  const auto& children = clip->children();
  // Children are stored from back to front, so walking in reverse puts the topmost first.
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    std::string boneClass = boneClassOf(**it);
    if (boneClass.empty()) continue;
    if (!runtime::ArtSymbol::exists(boneClass)) {
      runtime::trace("Error: " + boneClass);
      runtime::trace("[object " + shortTypeName(typeid(**it)) + "] " + boneClass);
      continue;
    }
    std::string type = runtime::ArtSymbol::load(boneClass)->frames().size() > 1 ? MOVIE_CLIP : SPRITE;
    data->bones.push_back({boneClass, type, poseOf(**it)});
  }

  const auto total = static_cast<std::uint32_t>(clip->totalFrames());
  auto state = std::make_unique<TK_TavikClipState>(total, 1, clipClass.shortName);
  // Carries each bone's latest pose from frame to frame, beginning with frame 1, so a bone that is
  // absent holds still.
  std::vector<BonePose> last;
  for (const BoneData& bone : data->bones) last.push_back(bone.data);
  for (std::uint32_t f = 1; f <= total; ++f) {
    clip->gotoAndStop(static_cast<int>(f));
    // Bone j is the j-th child of its class counted from the top, as on frame 1.
    std::unordered_map<std::string, std::vector<const runtime::DisplayObject*>> byClass;
    for (auto it = children.rbegin(); it != children.rend(); ++it) byClass[boneClassOf(**it)].push_back(it->get());
    std::unordered_map<std::string, std::size_t> taken;
    for (std::size_t j = 0; j < data->bones.size(); ++j) {
      const std::string& boneClass = data->bones[j].name;
      auto& candidates = byClass[boneClass];
      // Bones sharing a class take its children in turn. With two bones of one class, the first
      // takes child 0 and the second child 1; on a frame with one such child, the second keeps its
      // last pose.
      std::size_t k = taken[boneClass]++;
      if (k < candidates.size()) last[j] = poseOf(*candidates[k]);
    }
    // Stores a copy, since last goes on changing; clip frames count from 1 and the vector from 0.
    state->frames[f - 1] = last;
  }
  data->states.push_back(std::move(state));
  animations()[name] = data;
  return data;
}

std::shared_ptr<const TK_AnimationData> TK_AnimationFactory::getAnimation(std::string_view name) {
  auto& table = animations();
  // The table's keys are std::string, so the view is copied into one for the search.
  auto it = table.find(std::string(name));
  return it == table.end() ? nullptr : it->second;
}

}  // namespace tavik
