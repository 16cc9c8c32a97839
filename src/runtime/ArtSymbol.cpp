/*
 * Turns an SVG file into numbered frames made of parts that can be drawn, hidden and hit-tested
 * one by one. pugixml parses the document; the transforms and display:none of frames and parts are
 * taken out of it, each part gets an id of its own, and the rewritten text goes to librsvg, which
 * measures and draws parts by id. Loaded symbols are cached by name; reading without measuring and
 * adopting into the cache are separate steps. Drawing on the main thread and drawing by painters
 * share one librsvg handle, lent out under a mutex.
 */
#include "runtime/ArtSymbol.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <pugixml.hpp>

#include "runtime/AssetPaths.h"
#include "runtime/Errors.h"
#include "runtime/Log.h"

namespace runtime {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Drops a namespace prefix: "svg:g" and "g" both give "g".
std::string localName(const char* qualified) {
  std::string n = qualified;
  auto colon = n.find(':');
  return colon == std::string::npos ? n : n.substr(colon + 1);
}

// The name becomes part of a file path, so separators and ".." are refused; "ui.button-2" passes.
bool validName(const std::string& name) {
  if (name.empty() || name.size() > 200) return false;
  for (char ch : name)
    if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '_' && ch != '-' && ch != '.') return false;
  return name.find("..") == std::string::npos;
}

std::vector<double> numbers(const std::string& text) {
  std::vector<double> out;
  const char* p = text.c_str();
  while (*p) {
    if (std::isspace(static_cast<unsigned char>(*p)) || *p == ',') {
      ++p;
      continue;
    }
    char* end = nullptr;
    double v = std::strtod(p, &end);
    // Reading ends at the first thing that is not a number, so "64px" yields 64 and an empty text
    // yields nothing.
    if (end == p) break;
    out.push_back(v);
    p = end;
  }
  return out;
}

// An SVG transform list; false when it cannot be read.
bool parseTransform(const std::string& text, Matrix& out) {
  Matrix acc;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (std::isspace(static_cast<unsigned char>(text[i])) || text[i] == ',')) ++i;
    if (i >= text.size()) break;
    std::size_t open = text.find('(', i), close = text.find(')', i);
    if (open == std::string::npos || close == std::string::npos || close < open) return false;
    std::string fn = text.substr(i, open - i);
    while (!fn.empty() && std::isspace(static_cast<unsigned char>(fn.back()))) fn.pop_back();
    // A malformed argument cuts this list short, so the counts checked below no longer fit and the
    // transform is refused.
    std::vector<double> v = numbers(text.substr(open + 1, close - open - 1));
    Matrix t;
    if (fn == "matrix" && v.size() == 6) {
      t = {v[0], v[1], v[2], v[3], v[4], v[5]};
    } else if (fn == "translate" && (v.size() == 1 || v.size() == 2)) {
      t = Matrix::translation(v[0], v.size() == 2 ? v[1] : 0);
    } else if (fn == "scale" && (v.size() == 1 || v.size() == 2)) {
      t = Matrix::scaling(v[0], v.size() == 2 ? v[1] : v[0]);
    } else if (fn == "rotate" && (v.size() == 1 || v.size() == 3)) {
      Matrix r = Matrix::rotationRad(v[0] * kPi / 180);
      // Moves the centre to the origin, turns, and moves back: rotate(90 10 0) leaves the point
      // (10, 0) in place.
      t = v.size() == 3 ? Matrix::translation(-v[1], -v[2]).then(r).then(Matrix::translation(v[1], v[2])) : r;
    } else if (fn == "skewX" && v.size() == 1) {
      t = {1, 0, std::tan(v[0] * kPi / 180), 1, 0, 0};
    } else if (fn == "skewY" && v.size() == 1) {
      t = {1, std::tan(v[0] * kPi / 180), 0, 1, 0, 0};
    } else {
      return false;
    }
    // For "translate(10) scale(2)", x = 1 is first doubled to 2 and then moved to 12.
    acc = t.then(acc);  // the rightmost transform applies first
    i = close + 1;
  }
  // Written only when the whole list was read, so a failure leaves the caller's matrix untouched.
  out = acc;
  return true;
}

// Removes display:none from an element (attribute or style); true when it was there.
bool takeDisplayNone(pugi::xml_node e) {
  bool hidden = false;
  if (pugi::xml_attribute a = e.attribute("display")) {
    // The attribute goes whatever its value; only "none" counts as hidden.
    hidden = std::string(a.value()).find("none") != std::string::npos;
    e.remove_attribute(a);
  }
  if (pugi::xml_attribute s = e.attribute("style")) {
    std::stringstream in(s.value());
    std::string decl, kept;
    // Rebuilds the style without its display declarations: "fill:red; display:none" becomes
    // "fill:red" and the element reports as hidden.
    while (std::getline(in, decl, ';')) {
      std::string key = decl.substr(0, decl.find(':'));
      key.erase(0, key.find_first_not_of(" \t\n"));
      key.erase(key.find_last_not_of(" \t\n") + 1);
      if (key == "display") {
        hidden = hidden || decl.find("none") != std::string::npos;
        continue;
      }
      if (!kept.empty()) kept += ';';
      kept += decl;
    }
    s.set_value(kept.c_str());
  }
  return hidden;
}

// Elements that define or describe things paint nothing where they stand, so they do not become
// parts. Expects a name without its prefix.
bool drawable(const std::string& tag) {
  static const std::set<std::string> skip = {"defs",   "title",  "desc",           "metadata",       "style",
                                             "script", "symbol", "linearGradient", "radialGradient", "pattern",
                                             "clipPath", "mask", "filter",         "marker",         "font"};
  return skip.count(tag) == 0;
}

// The working state for rewriting one document. `ids` must be filled by collectIds() before
// frame() runs, since frame() decides from the counts which ids can be kept.
struct Builder {
  std::string label;
  std::map<std::string, int> ids;  // id -> how often the document uses it
  int counter = 0;

  std::string freshId() {
    std::string id;
    // Skips numbers whose id the document already uses, and records the new one.
    do id = "rq-part-" + std::to_string(++counter);
    while (ids.count(id));
    ids[id] = 1;
    return id;
  }

  [[noreturn]] void fail(const std::string& what) const { throw Error("art symbol file " + label + ": " + what); }

  // Moves the transform from the document into the returned matrix; an element without one gives
  // the identity.
  Matrix takeTransform(pugi::xml_node e) {
    Matrix m;
    if (pugi::xml_attribute t = e.attribute("transform")) {
      if (!parseTransform(t.value(), m))
        fail(std::string("cannot read transform \"") + t.value() + "\" of <" + e.name() + ">");
      e.remove_attribute(t);
    }
    return m;
  }

  // The parts of one frame container (a frame group, or the root for a single frame).
  ArtSymbol::Frame frame(pugi::xml_node container, const Matrix& containerMatrix) {
    ArtSymbol::Frame f;
    for (pugi::xml_node e = container.first_child(); e; e = e.next_sibling()) {
      if (e.type() != pugi::node_element || !drawable(localName(e.name()))) continue;
      ArtSymbol::Part part;
      // The name keeps the id as written in the file, even when the element gets a new one for
      // drawing. Two parts with the id "wheel" both keep that name but refer to, say, "#rq-part-1"
      // and "#rq-part-2".
      part.name = e.attribute("id").value();
      std::string id = part.name;
      // A part needs an id of its own to be drawn alone; an id used twice names two elements.
      if (id.empty() || ids[id] > 1) {
        id = freshId();
        e.remove_attribute("id");
        e.append_attribute("id") = id.c_str();
      }
      part.ref = "#" + id;
      // Hiding becomes a flag on the part, so the element itself stays drawable when it is to be
      // shown.
      part.hidden = takeDisplayNone(e);
      // The part's own transform applies first, then that of its frame group.
      part.matrix = takeTransform(e).then(containerMatrix);
      f.parts.push_back(std::move(part));
    }
    return f;
  }
};

// Calls f(element) for every element below `top`, `top` included, without recursion (deep files
// cannot exhaust the stack).
template <class F>
void eachElement(pugi::xml_node top, F&& f) {
  // Goes to the first child, else to the next sibling, else up to the nearest ancestor that has
  // one.
  pugi::xml_node n = top;
  while (n) {
    if (n.type() == pugi::node_element) f(n);
    if (n.first_child()) {
      n = n.first_child();
      continue;
    }
    while (n && n != top && !n.next_sibling()) n = n.parent();
    // Back at `top` the subtree is done; the siblings of `top` itself are not visited.
    if (!n || n == top) break;
    n = n.next_sibling();
  }
}

// Drawing or measuring one element walks the children of each of its ancestors: the frame
// groups of a long clip hang under plain groups of at most this many, level upon level, so that
// each part costs the same however many frames the file has. A group without attributes changes
// neither the cascade nor the drawing.
constexpr std::size_t kFramesPerGroup = 16;

// Every node in `level` must be a direct child of root, as the new groups are inserted beside
// them. 300 frames become 19 groups, and those become 2, which ends the loop.
void nestFrames(pugi::xml_node root, std::vector<pugi::xml_node> level) {
  // In the root's namespace, whether it is the default one or has a prefix.
  std::string rootName = root.name();
  // A root named "svg:svg" gives "svg:g".
  std::string group = rootName.substr(0, rootName.size() - localName(rootName.c_str()).size()) + "g";
  while (level.size() > kFramesPerGroup) {
    std::vector<pugi::xml_node> up;
    for (std::size_t i = 0; i < level.size(); i += kFramesPerGroup) {
      // The group takes the place of its first member before the members move in, which keeps the
      // drawing order.
      pugi::xml_node g = root.insert_child_before(group.c_str(), level[i]);
      for (std::size_t j = i; j < std::min(level.size(), i + kFramesPerGroup); ++j) g.append_move(level[j]);
      up.push_back(g);
    }
    level = std::move(up);
  }
}

// Every id in the document below `root`; true when it holds text.
bool collectIds(pugi::xml_node root, std::map<std::string, int>& ids) {
  bool text = false;
  eachElement(root, [&](pugi::xml_node n) {
    if (n == root) return;
    // Duplicates raise the count above 1, which later makes frame() give such parts new ids.
    if (const char* id = n.attribute("id").value(); *id) ++ids[id];
    std::string tag = localName(n.name());
    text = text || tag == "text" || tag == "tspan" || tag == "textPath";
  });
  return text;
}

// The file's text; false when it cannot be read.
bool readFile(const std::filesystem::path& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  // A file that did not open leaves the stream neither good nor at its end.
  if (!in.good() && !in.eof()) return false;
  out = text.str();
  return true;
}

// The caller owns the handle. On failure it is null and `error` holds the reason; on success
// `error` is not touched.
RsvgHandle* newHandle(const std::string& document, std::string& error) {
  GError* err = nullptr;
  RsvgHandle* handle =
      rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(document.data()), document.size(), &err);
  if (!handle) {
    error = err ? err->message : "unknown error";
    if (err) g_error_free(err);
  }
  return handle;
}

// The map has no lock, so the functions that use it must not run at the same time.
std::map<std::string, std::shared_ptr<const ArtSymbol>>& cache() {
  static auto* c = new std::map<std::string, std::shared_ptr<const ArtSymbol>>();
  return *c;
}

// One transparent pixel to probe the coverage of a part.
struct Probe {
  CairoSurface surface{cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1)};
  CairoContext context{cairo_create(surface.get())};
};

}  // namespace

bool ArtSymbol::exists(const std::string& name) {
  if (!validName(name)) return false;
  // With an error code, a path that cannot be examined counts as missing instead of throwing.
  std::error_code ec;
  auto path = AssetPaths::resolve("art/" + name + ".svg");
  return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

std::shared_ptr<const ArtSymbol> ArtSymbol::load(const std::string& name) {
  auto& c = cache();
  // The cache is asked before the disk, so an adopted symbol is found without any file lookup.
  if (auto it = c.find(name); it != c.end()) return it->second;
  if (!exists(name)) throw Error("art symbol \"" + name + "\" not found (no file art/" + name + ".svg in " +
                                 AssetPaths::root().string() + ")");
  auto symbol = read(name, AssetPaths::resolve("art/" + name + ".svg"));
  // Reached only when reading succeeded: a broken file throws and is read anew on the next call.
  c[name] = symbol;
  return symbol;
}

std::filesystem::path ArtSymbol::fileOf(const std::string& name) {
  return exists(name) ? AssetPaths::resolve("art/" + name + ".svg") : std::filesystem::path();
}

bool ArtSymbol::loaded(const std::string& name) { return cache().count(name) > 0; }

std::shared_ptr<const ArtSymbol> ArtSymbol::read(const std::string& name, const std::filesystem::path& file,
                                                 bool withText) {
  // Null comes back when the document holds text and the caller did not ask for text.
  std::shared_ptr<ArtSymbol> symbol = readUnmeasured(name, file, withText);
  if (symbol) symbol->measure();
  return symbol;
}

// Part rectangles are not filled in yet: measure() has to run before frameBounds() or partHit()
// can give useful answers.
std::shared_ptr<ArtSymbol> ArtSymbol::readUnmeasured(const std::string& name, const std::filesystem::path& file,
                                                     bool withText) {
  std::string text;
  if (!readFile(file, text)) throw Error("art symbol file " + file.string() + ": cannot be read");
  return build(name, text, file.string(), withText);
}

void ArtSymbol::adopt(std::shared_ptr<const ArtSymbol> symbol) {
  // emplace keeps an entry that is already there, so a symbol loaded earlier under this name is
  // not replaced.
  if (symbol) cache().emplace(symbol->name(), std::move(symbol));
}

// Symbols still held elsewhere live on; a later load() reads the file again into a new object.
void ArtSymbol::clearCache() { cache().clear(); }

std::shared_ptr<const ArtSymbol> ArtSymbol::parse(const std::string& name, const std::string& svgText,
                                                  const std::string& label) {
  std::shared_ptr<ArtSymbol> symbol = build(name, svgText, label, true);
  symbol->measure();
  return symbol;
}

std::shared_ptr<ArtSymbol> ArtSymbol::build(const std::string& name, const std::string& svgText,
                                            const std::string& label, bool withText) {
  Builder b;
  b.label = label;
  pugi::xml_document doc;
  pugi::xml_parse_result ok = doc.load_buffer(svgText.data(), svgText.size());
  if (!ok) b.fail(std::string("broken SVG (") + ok.description() + " at byte " + std::to_string(ok.offset) + ")");
  pugi::xml_node root = doc.document_element();
  if (localName(root.name()) != "svg") b.fail("the document is not an SVG image");

  std::shared_ptr<ArtSymbol> s(new ArtSymbol());
  s->name_ = name;
  s->label_ = label;
  std::vector<double> vb = numbers(root.attribute("viewBox").value());
  // A viewBox counts only with four numbers and a positive size; "0 0 100 50" makes the image 100
  // by 50.
  if (vb.size() == 4 && vb[2] > 0 && vb[3] > 0) {
    // One user unit per px: the viewport below then maps user space onto itself.
    root.remove_attribute("width");
    root.remove_attribute("height");
    root.append_attribute("width") = vb[2];
    root.append_attribute("height") = vb[3];
    s->viewport_[0] = vb[0];
    s->viewport_[1] = vb[1];
    s->viewport_[2] = vb[2];
    s->viewport_[3] = vb[3];
  } else {
    // Without a usable viewBox the size comes from width and height with the unit ignored; a
    // missing or non-positive value becomes 1.
    std::vector<double> w = numbers(root.attribute("width").value()), h = numbers(root.attribute("height").value());
    s->viewport_[2] = !w.empty() && w[0] > 0 ? w[0] : 1;
    s->viewport_[3] = !h.empty() && h[0] > 0 ? h[0] : 1;
  }

  // Has to come before any call to frame(), which looks up these counts.
  s->hasText_ = collectIds(root, b.ids);
  if (s->hasText_ && !withText) return nullptr;
  std::map<int, pugi::xml_node> frameNodes;
  for (pugi::xml_node e = root.first_child(); e; e = e.next_sibling()) {
    if (e.type() != pugi::node_element || localName(e.name()) != "g") continue;
    // A frame group's id is "f" and digits, as in "f12". At most six digits are converted, which
    // keeps stoi within range, and the first group with a given number wins.
    std::string id = e.attribute("id").value();
    if (id.size() > 1 && id[0] == 'f' && id.find_first_not_of("0123456789", 1) == std::string::npos)
      frameNodes.emplace(std::stoi(id.substr(1, 6)), e);
  }
  std::vector<pugi::xml_node> frameGroups;
  if (frameNodes.count(1)) {
    // Frames run from 1 up to the first gap: with f1, f2 and f4 the symbol has two frames.
    for (int n = 1; frameNodes.count(n); ++n) {
      pugi::xml_node g = frameNodes[n];
      takeDisplayNone(g);  // the clip decides which frame shows
      Matrix gm = b.takeTransform(g);
      s->frames_.push_back(b.frame(g, gm));
      frameGroups.push_back(g);
    }
  } else {
    // Without an f1 group the whole image is one frame, and the root's children are its parts.
    s->frames_.push_back(b.frame(root, Matrix{}));
  }

  // Done after the parts are collected. Their references are ids, so moving the groups does not
  // disturb them.
  if (frameGroups.size() > kFramesPerGroup) nestFrames(root, frameGroups);
  std::ostringstream out;
  doc.save(out, "", pugi::format_raw);
  // Kept for the symbol's lifetime, because further handles are created from this text.
  s->text_ = out.str();

  std::string msg;
  s->document_.reset(newHandle(s->text_, msg));
  if (!s->document_) b.fail("librsvg cannot read it (" + msg + ")");
  return s;
}

// Uses document_ directly, outside the lending scheme, so it must be finished before a painter
// starts on the symbol.
void ArtSymbol::measure() {
  if (measured_) return;
  RsvgRectangle vp{viewport_[0], viewport_[1], viewport_[2], viewport_[3]};
  for (auto& f : frames_)
    for (auto& p : f.parts) {
      RsvgRectangle ink{}, logical{};
      GError* err = nullptr;
      if (!rsvg_handle_get_geometry_for_layer(document_.get(), p.ref.c_str(), &vp, &ink, &logical, &err)) {
        std::string what = err ? err->message : "unknown error";
        if (err) g_error_free(err);
        throw Error("art symbol file " + label_ + ": cannot measure element " + p.ref + " (" + what + ")");
      }
      p.ink = {ink.x, ink.y, ink.width, ink.height};
      p.logical = {logical.x, logical.y, logical.width, logical.height};
      // Either extent is enough: a horizontal line may have a width and no height.
      p.hasInk = ink.width > 0 || ink.height > 0;
    }
  // Set after the last part, so a failure leaves the symbol unmeasured and a later call starts
  // over.
  measured_ = true;
}

Rectangle ArtSymbol::frameBounds(int frame, bool withStrokes) const {
  Rectangle r;
  // Frames count from 1; a number out of range gives the default rectangle.
  if (frame < 1 || frame > static_cast<int>(frames_.size())) return r;
  for (const auto& p : frames_[frame - 1].parts)
    if (p.hasInk) r = r.united(p.matrix.transformRect(withStrokes ? p.ink : p.logical));
  return r;
}

RsvgHandle* ArtSymbol::mainHandle() const {
  // Once the main thread has claimed the handle it keeps it for good, and later draws skip the
  // lock. claimed_ is written only below, on the same thread, so this read needs no lock.
  if (claimed_) return document_.get();
  std::lock_guard<std::mutex> lock(lendMutex_);
  if (!lent_) {
    claimed_ = true;
    return document_.get();
  }
  // A worker has the document's handle for a moment: draw with one of the main thread's own.
  if (!spare_) {
    std::string error;
    // The spare is created once and serves until a later call finds the handle returned and claims
    // it.
    spare_.reset(newHandle(text_, error));
  }
  return spare_ ? spare_.get() : document_.get();
}

// Does not apply part.matrix: the caller sets up the context beforehand.
void ArtSymbol::drawPart(cairo_t* cr, const Part& part) const {
  RsvgRectangle vp{viewport_[0], viewport_[1], viewport_[2], viewport_[3]};
  GError* err = nullptr;
  if (!rsvg_handle_render_layer(mainHandle(), cr, part.ref.c_str(), &vp, &err)) {
    if (!renderErrorReported_) {
      // One report per symbol, or a broken part would fill the log on every draw.
      renderErrorReported_ = true;
      trace("art symbol " + name_ + ": cannot draw " + part.ref + (err ? std::string(": ") + err->message : ""));
    }
    if (err) g_error_free(err);
  }
}

// Sharing ownership keeps the symbol, and with it a borrowed handle, alive as long as the painter.
ArtSymbol::Painter::Painter(std::shared_ptr<const ArtSymbol> symbol) : symbol_(std::move(symbol)) {}

ArtSymbol::Painter::~Painter() {
  // Only the painter that borrowed may clear the flag; one with its own handle would release
  // somebody else's loan.
  if (!borrowed_) return;
  std::lock_guard<std::mutex> lock(symbol_->lendMutex_);
  symbol_->lent_ = false;
}

bool ArtSymbol::Painter::draw(cairo_t* cr, const Part& part, std::string& error) {
  if (!handle_) {
    {
      // Reading the document again costs more than drawing it: borrow the symbol's own handle
      // while the main thread has never drawn with it and no other painter holds it.
      std::lock_guard<std::mutex> lock(symbol_->lendMutex_);
      if (!symbol_->claimed_ && !symbol_->lent_) {
        symbol_->lent_ = true;
        borrowed_ = true;
        handle_ = symbol_->document_.get();
      }
    }
    if (!handle_) {
      // Runs after the lock is released, so parsing does not hold up others. The painter then
      // keeps this handle for all its draws.
      own_.reset(newHandle(symbol_->text_, error));
      if (!own_) {
        error = "art symbol " + symbol_->name_ + ": librsvg cannot read it again (" + error + ")";
        return false;
      }
      handle_ = own_.get();
    }
  }
  RsvgRectangle vp{symbol_->viewport_[0], symbol_->viewport_[1], symbol_->viewport_[2], symbol_->viewport_[3]};
  GError* err = nullptr;
  if (rsvg_handle_render_layer(handle_, cr, part.ref.c_str(), &vp, &err)) return true;
  error = "art symbol " + symbol_->name_ + ": cannot draw " + part.ref + (err ? std::string(": ") + err->message : "");
  if (err) g_error_free(err);
  return false;
}

// The point is in the part's own coordinates, before part.matrix. The ink rectangle rules out most
// misses without drawing.
bool ArtSymbol::partHit(const Part& part, double x, double y) const {
  if (!part.hasInk || !part.ink.contains(x, y)) return false;
  // One probe serves all symbols and drawing goes through mainHandle(), so hit tests belong on the
  // main thread.
  static auto* probe = new Probe();  // kept for the run
  cairo_t* cr = probe->context.get();
  cairo_save(cr);
  // Wipes the coverage left by the previous test; the restore brings the normal operator back.
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  cairo_paint(cr);
  cairo_restore(cr);
  cairo_save(cr);
  // The point lands on the middle of the probe pixel.
  cairo_translate(cr, 0.5 - x, 0.5 - y);
  drawPart(cr, part);
  cairo_restore(cr);
  // Cairo requires a flush before the pixels are read directly.
  cairo_surface_flush(probe->surface.get());
  // The A8 format has one byte of coverage per pixel; any paint at all, however faint, is a hit.
  return cairo_image_surface_get_data(probe->surface.get())[0] > 0;
}

}  // namespace runtime
