/*
 * Reads an SVG twice, with pugixml for its structure and with librsvg for drawing and measuring.
 * Loading fails outright on unreadable input or a bad view box, while broken frame or feature
 * rules leave a usable symbol whose formatError_ says what is wrong. Drawing and ink bounds share
 * the librsvg handle and use a viewport of the view box's own size, so one user unit is one pixel.
 * The pixel helpers then inspect the rendered surfaces.
 */
#include "SvgSymbol.h"

#include <cairo.h>

#include <pugixml.hpp>

#include <cstdio>
#include <regex>
#include <sstream>

namespace tools_test {

namespace {

bool isDrawable(const std::string& tag) {
  return tag != "defs" && tag != "title" && tag != "desc" && tag != "metadata";
}

// Elements and attributes librsvg draws slowly or unreliably, or that pull in outside data.
std::string bannedFeature(const pugi::xml_node& root) {
  // The absolute XPath covers the whole document, the root included, and the first hit in the walk
  // is the one reported.
  for (const pugi::xpath_node& n : root.select_nodes("//*")) {
    const std::string tag = n.node().name();
    if (tag == "text" || tag == "filter" || tag == "image" || tag == "foreignObject" || tag == "use")
      return "uses <" + tag + ">";
    for (const pugi::xml_attribute& a : n.node().attributes()) {
      const std::string name = a.name();
      if (name == "href" || name == "xlink:href" || name == "filter") return "uses " + name;
    }
  }
  return {};
}

}  // namespace

std::unique_ptr<SvgSymbol> SvgSymbol::load(const std::string& path, std::string& error) {
  pugi::xml_document doc;
  const pugi::xml_parse_result parsed = doc.load_file(path.c_str());
  if (!parsed) {
    error = std::string("XML: ") + parsed.description();
    return nullptr;
  }
  GError* err = nullptr;
  RsvgHandle* handle = rsvg_handle_new_from_file(path.c_str(), &err);
  if (!handle) {
    error = std::string("librsvg: ") + (err ? err->message : "unknown error");
    if (err) g_error_free(err);
    return nullptr;
  }
  std::unique_ptr<SvgSymbol> s(new SvgSymbol());
  // Handing the handle over before the remaining checks lets the destructor release it on each
  // early return below.
  s->handle_ = handle;
  const pugi::xml_node root = doc.child("svg");
  if (!root) {
    error = "no <svg> root";
    return nullptr;
  }
  // Numbers are split on whitespace only: "0 0 70 70" gives four, but "0,0,70,70" is a single
  // token and is refused.
  std::istringstream vb(root.attribute("viewBox").as_string());
  std::string token;
  std::vector<double> nums;
  while (vb >> token) nums.push_back(std::atof(token.c_str()));
  if (nums.size() != 4 || nums[2] <= 0 || nums[3] <= 0) {
    error = "missing or bad viewBox";
    return nullptr;
  }
  s->viewBox_ = {nums[0], nums[1], nums[2], nums[3]};
  s->width_ = root.attribute("width").as_double();
  s->height_ = root.attribute("height").as_double();

  const std::regex frameId("f([0-9]+)");
  int expected = 1;
  bool anyFrame = false, anyOther = false, badOrder = false;
  for (const pugi::xml_node& c : root.children()) {
    if (c.type() != pugi::node_element || !isDrawable(c.name())) continue;
    Element e{c.name(), c.attribute("id").as_string()};
    std::smatch m;
    if (e.tag == "g" && std::regex_match(e.id, m, frameId)) {
      anyFrame = true;
      if (std::stoi(m[1]) != expected) badOrder = true;
      // Advances on a mismatch too, so it counts groups rather than trusting their ids: f1, f3
      // ends at 3, giving 2 frames and badOrder set.
      ++expected;
    } else {
      anyOther = true;
    }
    s->topLevel_.push_back(e);
  }
  if (anyFrame) {
    s->frames_ = expected - 1;
    if (anyOther) s->formatError_ = "drawable elements beside the frame groups";
    else if (badOrder) s->formatError_ = "frame groups not numbered f1..fN in order";
  }
  // Only one problem is kept, and a frame error takes precedence over a banned feature.
  if (s->formatError_.empty()) s->formatError_ = bannedFeature(root);
  return s;
}

SvgSymbol::~SvgSymbol() {
  if (handle_) g_object_unref(handle_);
}

std::optional<Box> SvgSymbol::ink(const std::string& id) const {
  RsvgRectangle vp{viewBox_.x, viewBox_.y, viewBox_.w, viewBox_.h};
  RsvgRectangle inkRect, logical;
  GError* err = nullptr;
  if (!rsvg_handle_get_geometry_for_layer(handle_, id.empty() ? nullptr : id.c_str(), &vp, &inkRect,
                                          &logical, &err)) {
    if (err) g_error_free(err);
    return std::nullopt;
  }
  return Box{inkRect.x, inkRect.y, inkRect.width, inkRect.height};
}

bool SvgSymbol::draw(cairo_t* cr, double x, double y, const std::string& id) const {
  // Offsetting by the view box's corner puts user-space (0, 0) at (x, y), not the corner itself.
  RsvgRectangle vp{x + viewBox_.x, y + viewBox_.y, viewBox_.w, viewBox_.h};
  GError* err = nullptr;
  const bool ok = id.empty() ? rsvg_handle_render_document(handle_, cr, &vp, &err)
                             : rsvg_handle_render_layer(handle_, cr, id.c_str(), &vp, &err);
  if (err) g_error_free(err);
  return ok;
}

// The caller owns the returned surface and must destroy it.
cairo_surface_t* SvgSymbol::renderFrame(int frame) const {
  // Rounds a fractional size up so the edge is not cut off: 24.5 becomes 25, while 24 stays 24.
  const int w = static_cast<int>(viewBox_.w + 0.999), h = static_cast<int>(viewBox_.h + 0.999);
  cairo_surface_t* surf = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = cairo_create(surf);
  // Negating the corner cancels the offset added in draw: with a view box x of -35, 35 + -35 puts
  // the left edge at pixel 0.
  draw(cr, -viewBox_.x, -viewBox_.y, frame > 0 ? "#f" + std::to_string(frame) : std::string());
  cairo_destroy(cr);
  // Cairo requires a flush before the pixels are read directly, as alphaAt does.
  cairo_surface_flush(surf);
  return surf;
}

int alphaAt(cairo_surface_t* s, int x, int y) {
  if (x < 0 || y < 0 || x >= cairo_image_surface_get_width(s) || y >= cairo_image_surface_get_height(s))
    return 0;
  // Rows are stride bytes apart, which can exceed width * 4.
  const unsigned char* row = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
  // ARGB32 pixels are native-endian 32-bit words with alpha in the top byte, so 0x80400000 yields
  // 128 on any machine.
  const uint32_t px = reinterpret_cast<const uint32_t*>(row)[x];
  return static_cast<int>(px >> 24);
}

long opaqueCount(cairo_surface_t* s, int threshold) {
  long n = 0;
  for (int y = 0; y < cairo_image_surface_get_height(s); ++y)
    for (int x = 0; x < cairo_image_surface_get_width(s); ++x)
      if (alphaAt(s, x, y) > threshold) ++n;
  return n;
}

}  // namespace tools_test
