/*
 * Reads an atlas description in two passes: the first turns each element into a checked entry in
 * points, the second cuts the sub-textures. An error in a late element is therefore raised before
 * anything is cut. Entries from the description and regions added later both go through addRegion
 * into a map ordered by name, which lets a prefix search read one unbroken run.
 */
#include "runtime/gpu/GpuTextureAtlas.h"

#include <pugixml.hpp>

#include <cmath>

#include "runtime/Errors.h"
#include "runtime/Xml.h"
#include "runtime/gpu/GpuTexture.h"

namespace runtime {
namespace {

// One element as read, its region and pivot already converted from px to points.
struct Entry {
  std::string name;
  Rectangle region;
  bool hasPivot = false;
  Point pivot;
};

}  // namespace

GpuTextureAtlas::GpuTextureAtlas(std::shared_ptr<GpuTexture> texture, const pugi::xml_node& atlas)
    : texture_(std::move(texture)) {
  if (!texture_) throw ArgumentError("a texture atlas needs a texture");
  if (std::string_view(atlas.name()) != "TextureAtlas")
    throw Error(std::string("texture atlas: the description must be a <TextureAtlas> element, not <") + atlas.name() +
                ">");
  // Everything is read and checked before a sub-texture is made.
  std::vector<Entry> entries;
  const double scale = texture_->scale();
  int index = 0;
  for (pugi::xml_node e = atlas.first_child(); e; e = e.next_sibling()) {
    // Comments and text between elements are skipped without being counted, so the number in an
    // error message is the element's place among elements.
    if (e.type() != pugi::node_element) continue;
    ++index;
    const std::string where = "texture atlas: <" + std::string(e.name()) + "> " + std::to_string(index);
    if (std::string_view(e.name()) != "SubTexture") throw Error(where + ": only <SubTexture> elements may be listed");
    // Tells a missing attribute from an unreadable one, and refuses infinities and NaN, which
    // would upset the range checks below.
    auto number = [&](const char* attr) {
      pugi::xml_attribute a = e.attribute(attr);
      if (!a) throw Error(where + ": attribute " + attr + " is missing");
      std::optional<double> v = Xml::parseNumber(a.value());
      if (!v || !std::isfinite(*v)) throw Error(where + ": attribute " + attr + " is not a number");
      return *v;
    };
    for (const char* unsupported : {"frameX", "frameY", "frameWidth", "frameHeight", "rotated"})
      if (e.attribute(unsupported))
        throw Error(where + ": trimmed or turned sub-textures (" + unsupported + ") are not supported");
    Entry entry;
    // A missing attribute reads as empty text in pugixml, so a missing and an empty name end in
    // the same error.
    entry.name = e.attribute("name").value();
    if (entry.name.empty()) throw Error(where + ": attribute name is missing");
    entry.region = {number("x") / scale, number("y") / scale, number("width") / scale, number("height") / scale};
    if (e.attribute("pivotX") || e.attribute("pivotY")) {
      entry.hasPivot = true;
      // One coordinate is enough for a pivot and the other is then 0: pivotX 26 alone at scale 2
      // gives (13, 0).
      entry.pivot = {e.attribute("pivotX") ? number("pivotX") / scale : 0,
                     e.attribute("pivotY") ? number("pivotY") / scale : 0};
    }
    constexpr double kSlack = 1e-9;
    const Rectangle& r = entry.region;
    // The same limits and slack as in GpuTexture::fromTexture, so an entry accepted here is not
    // refused in the second pass.
    if (!(r.width > 0) || !(r.height > 0) || r.x < -kSlack || r.y < -kSlack || r.right() > texture_->width() + kSlack ||
        r.bottom() > texture_->height() + kSlack)
      throw Error(where + " \"" + entry.name + "\": the region lies outside the texture");
    entries.push_back(std::move(entry));
  }
  // Goes in document order, so of two elements with the same name the later one stays.
  for (const Entry& entry : entries) addRegion(entry.name, entry.region, entry.hasPivot ? &entry.pivot : nullptr);
}

std::shared_ptr<GpuTextureAtlas> GpuTextureAtlas::fromText(std::shared_ptr<GpuTexture> texture, std::string_view xml,
                                                           std::string_view documentName) {
  // The document need only live through this call, because the constructor copies what it needs
  // out of the nodes.
  pugi::xml_document doc;
  Xml::parse(doc, xml, documentName);
  return std::make_shared<GpuTextureAtlas>(std::move(texture), doc.document_element());
}

std::shared_ptr<GpuTexture> GpuTextureAtlas::getTexture(const std::string& name) const {
  auto it = textures_.find(name);
  return it == textures_.end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<GpuTexture>> GpuTextureAtlas::getTextures(const std::string& prefix) const {
  std::vector<std::shared_ptr<GpuTexture>> out;
  // Starts at the first name not less than the prefix and stops at the first that lacks it: with
  // Hero00, Hero01 and Hill, the prefix Hero gives the first two. An empty prefix matches every
  // name.
  for (auto it = textures_.lower_bound(prefix); it != textures_.end() && it->first.starts_with(prefix); ++it)
    out.push_back(it->second);
  return out;
}

std::vector<std::string> GpuTextureAtlas::getNames(const std::string& prefix) const {
  std::vector<std::string> out;
  for (auto it = textures_.lower_bound(prefix); it != textures_.end() && it->first.starts_with(prefix); ++it)
    out.push_back(it->first);
  return out;
}

void GpuTextureAtlas::addRegion(const std::string& name, const Rectangle& region, const Point* pivot) {
  // Made before the map is touched, so a refused region leaves an existing entry of that name in
  // place.
  std::shared_ptr<GpuTexture> t = GpuTexture::fromTexture(texture_, region);
  t->setName(name);
  if (pivot) t->setPivot(*pivot);
  // Replacing changes only what later lookups return; whoever holds the former texture keeps it.
  textures_[name] = std::move(t);
}

}  // namespace runtime
