#include "runtime/ArtSymbol.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <pugixml.hpp>

#include "runtime/AssetPaths.h"
#include "runtime/Errors.h"
#include "runtime/Log.h"
#include "runtime/WorkerPool.h"

namespace runtime {
namespace {

constexpr double kPi = 3.14159265358979323846;

std::string localName(const char* qualified) {
  std::string n = qualified;
  auto colon = n.find(':');
  return colon == std::string::npos ? n : n.substr(colon + 1);
}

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
      t = v.size() == 3 ? Matrix::translation(-v[1], -v[2]).then(r).then(Matrix::translation(v[1], v[2])) : r;
    } else if (fn == "skewX" && v.size() == 1) {
      t = {1, 0, std::tan(v[0] * kPi / 180), 1, 0, 0};
    } else if (fn == "skewY" && v.size() == 1) {
      t = {1, std::tan(v[0] * kPi / 180), 0, 1, 0, 0};
    } else {
      return false;
    }
    acc = t.then(acc);  // the rightmost transform applies first
    i = close + 1;
  }
  out = acc;
  return true;
}

// Removes display:none from an element (attribute or style); true when it was there.
bool takeDisplayNone(pugi::xml_node e) {
  bool hidden = false;
  if (pugi::xml_attribute a = e.attribute("display")) {
    hidden = std::string(a.value()).find("none") != std::string::npos;
    e.remove_attribute(a);
  }
  if (pugi::xml_attribute s = e.attribute("style")) {
    std::stringstream in(s.value());
    std::string decl, kept;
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

bool drawable(const std::string& tag) {
  static const std::set<std::string> skip = {"defs",   "title",  "desc",           "metadata",       "style",
                                             "script", "symbol", "linearGradient", "radialGradient", "pattern",
                                             "clipPath", "mask", "filter",         "marker",         "font"};
  return skip.count(tag) == 0;
}

struct Builder {
  std::string label;
  std::map<std::string, int> ids;  // id -> how often the document uses it
  int counter = 0;

  std::string freshId() {
    std::string id;
    do id = "rq-part-" + std::to_string(++counter);
    while (ids.count(id));
    ids[id] = 1;
    return id;
  }

  [[noreturn]] void fail(const std::string& what) const { throw Error("art symbol file " + label + ": " + what); }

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
      part.name = e.attribute("id").value();
      std::string id = part.name;
      // A part needs an id of its own to be drawn alone; an id used twice names two elements.
      if (id.empty() || ids[id] > 1) {
        id = freshId();
        e.remove_attribute("id");
        e.append_attribute("id") = id.c_str();
      }
      part.ref = "#" + id;
      part.hidden = takeDisplayNone(e);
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
  pugi::xml_node n = top;
  while (n) {
    if (n.type() == pugi::node_element) f(n);
    if (n.first_child()) {
      n = n.first_child();
      continue;
    }
    while (n && n != top && !n.next_sibling()) n = n.parent();
    if (!n || n == top) break;
    n = n.next_sibling();
  }
}

// Every id in the document below `root`; true when it holds text.
bool collectIds(pugi::xml_node root, std::map<std::string, int>& ids) {
  bool text = false;
  eachElement(root, [&](pugi::xml_node n) {
    if (n == root) return;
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
  if (!in.good() && !in.eof()) return false;
  out = text.str();
  return true;
}

// Calls work(0..count-1), each index once, on the calling thread and, when there is enough of
// it, on the helpers' threads at the same time; returns when every call has returned. A helper
// that starts late finds nothing left and touches nothing of the caller's.
void shareOut(std::size_t count, const std::function<void(std::size_t)>& work, WorkerPool* helpers) {
  constexpr std::size_t kWorthSharing = 4;
  if (!helpers || count < kWorthSharing) {
    for (std::size_t i = 0; i < count; ++i) work(i);
    return;
  }
  struct Shared {
    std::size_t count;
    const std::function<void(std::size_t)>* work;
    std::atomic<std::size_t> next{0};
    std::size_t done = 0;
    std::mutex mutex;
    std::condition_variable finished;
    void run() {
      for (std::size_t i; (i = next.fetch_add(1)) < count;) {
        (*work)(i);
        std::lock_guard<std::mutex> lock(mutex);
        if (++done == count) finished.notify_all();
      }
    }
  };
  auto shared = std::make_shared<Shared>();
  shared->count = count;
  shared->work = &work;
  std::size_t extra = std::min<std::size_t>(helpers->threads(), count - 1);
  for (std::size_t h = 0; h < extra; ++h) helpers->submit([shared] { shared->run(); });
  shared->run();
  std::unique_lock<std::mutex> lock(shared->mutex);
  shared->finished.wait(lock, [&] { return shared->done == count; });
}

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

std::map<std::string, std::shared_ptr<const ArtSymbol>>& cache() {
  static auto* c = new std::map<std::string, std::shared_ptr<const ArtSymbol>>();
  return *c;
}

// One transparent pixel to probe the coverage of a part.
struct Probe {
  CairoSurface surface{cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1)};
  CairoContext context{cairo_create(surface.get())};
};

// The ids an attribute value refers to: "#id" (href) and "url(#id)" (paints, clips, masks, filters).
void referencesIn(const char* value, std::vector<std::string>& out) {
  std::string v = value;
  if (v.size() > 1 && v[0] == '#') out.push_back(v.substr(1));
  for (std::size_t at = v.find("url(#"); at != std::string::npos; at = v.find("url(#", at + 5)) {
    std::size_t end = v.find(')', at);
    if (end == std::string::npos) break;
    std::string id = v.substr(at + 5, end - at - 5);
    while (!id.empty() && (id.back() == '\'' || id.back() == '"' || std::isspace(static_cast<unsigned char>(id.back()))))
      id.pop_back();
    out.push_back(id);
  }
}

// True when a frame refers to an element inside another frame, or the shared content to one
// inside any frame: the frames then cannot stand as documents of their own.
bool framesReferToEachOther(pugi::xml_node root, const std::vector<pugi::xml_node>& frames) {
  std::map<std::string, int> owner;  // id -> frame index
  for (std::size_t i = 0; i < frames.size(); ++i)
    eachElement(frames[i], [&](pugi::xml_node e) {
      if (const char* id = e.attribute("id").value(); *id) owner[id] = static_cast<int>(i);
    });
  std::vector<std::string> refs;
  auto crosses = [&](pugi::xml_node top, int frame) {
    bool found = false;
    eachElement(top, [&](pugi::xml_node e) {
      for (pugi::xml_attribute a = e.first_attribute(); a; a = a.next_attribute()) {
        refs.clear();
        referencesIn(a.value(), refs);
        for (const auto& id : refs)
          if (auto it = owner.find(id); it != owner.end() && it->second != frame) found = true;
      }
    });
    return found;
  };
  for (std::size_t i = 0; i < frames.size(); ++i)
    if (crosses(frames[i], static_cast<int>(i))) return true;
  std::set<pugi::xml_node> isFrame(frames.begin(), frames.end());
  for (pugi::xml_node e = root.first_child(); e; e = e.next_sibling())
    if (!isFrame.count(e) && crosses(e, -1)) return true;
  return false;
}

}  // namespace

bool ArtSymbol::exists(const std::string& name) {
  if (!validName(name)) return false;
  std::error_code ec;
  auto path = AssetPaths::resolve("art/" + name + ".svg");
  return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

std::shared_ptr<const ArtSymbol> ArtSymbol::load(const std::string& name) {
  auto& c = cache();
  if (auto it = c.find(name); it != c.end()) return it->second;
  if (!exists(name)) throw Error("art symbol \"" + name + "\" not found (no file art/" + name + ".svg in " +
                                 AssetPaths::root().string() + ")");
  auto symbol = read(name, AssetPaths::resolve("art/" + name + ".svg"));
  c[name] = symbol;
  return symbol;
}

std::filesystem::path ArtSymbol::fileOf(const std::string& name) {
  return exists(name) ? AssetPaths::resolve("art/" + name + ".svg") : std::filesystem::path();
}

bool ArtSymbol::loaded(const std::string& name) { return cache().count(name) > 0; }

std::shared_ptr<const ArtSymbol> ArtSymbol::read(const std::string& name, const std::filesystem::path& file,
                                                 bool withText, WorkerPool* helpers) {
  std::string text;
  if (!readFile(file, text)) throw Error("art symbol file " + file.string() + ": cannot be read");
  return build(name, text, file.string(), withText, helpers);
}

void ArtSymbol::adopt(std::shared_ptr<const ArtSymbol> symbol) {
  if (symbol) cache().emplace(symbol->name(), std::move(symbol));
}

void ArtSymbol::clearCache() { cache().clear(); }

std::shared_ptr<const ArtSymbol> ArtSymbol::parse(const std::string& name, const std::string& svgText,
                                                  const std::string& label) {
  return build(name, svgText, label, true, nullptr);
}

std::shared_ptr<const ArtSymbol> ArtSymbol::build(const std::string& name, const std::string& svgText,
                                                  const std::string& label, bool withText, WorkerPool* helpers) {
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
    std::vector<double> w = numbers(root.attribute("width").value()), h = numbers(root.attribute("height").value());
    s->viewport_[2] = !w.empty() && w[0] > 0 ? w[0] : 1;
    s->viewport_[3] = !h.empty() && h[0] > 0 ? h[0] : 1;
  }

  s->hasText_ = collectIds(root, b.ids);
  if (s->hasText_ && !withText) return nullptr;
  std::map<int, pugi::xml_node> frameNodes;
  for (pugi::xml_node e = root.first_child(); e; e = e.next_sibling()) {
    if (e.type() != pugi::node_element || localName(e.name()) != "g") continue;
    std::string id = e.attribute("id").value();
    if (id.size() > 1 && id[0] == 'f' && id.find_first_not_of("0123456789", 1) == std::string::npos)
      frameNodes.emplace(std::stoi(id.substr(1, 6)), e);
  }
  std::vector<pugi::xml_node> frameGroups;
  if (frameNodes.count(1)) {
    for (int n = 1; frameNodes.count(n); ++n) {
      pugi::xml_node g = frameNodes[n];
      takeDisplayNone(g);  // the clip decides which frame shows
      Matrix gm = b.takeTransform(g);
      s->frames_.push_back(b.frame(g, gm));
      frameGroups.push_back(g);
    }
  } else {
    s->frames_.push_back(b.frame(root, Matrix{}));
  }

  std::vector<std::string> texts;
  if (frameGroups.size() > 1 && !framesReferToEachOther(root, frameGroups)) {
    // One document per frame: the root's own attributes and the shared top-level elements
    // around that frame group alone. Other frame groups never reach a frame's document.
    std::set<std::string> frameIds;
    for (pugi::xml_node g : frameGroups) frameIds.insert(g.attribute("id").value());
    pugi::xml_document shell;
    pugi::xml_node shellRoot = shell.append_copy(root);
    for (pugi::xml_node e = shellRoot.first_child(); e;) {
      pugi::xml_node next = e.next_sibling();
      if (e.type() == pugi::node_element && frameIds.count(e.attribute("id").value())) shellRoot.remove_child(e);
      e = next;
    }
    shellRoot.append_child("rq-frame-slot");
    std::ostringstream shellText;
    shell.save(shellText, "", pugi::format_raw);
    std::string text = shellText.str();
    std::size_t slot = text.find("<rq-frame-slot");
    std::size_t slotEnd = text.find('>', slot) + 1;
    std::string before = text.substr(0, slot), after = text.substr(slotEnd);
    for (std::size_t i = 0; i < frameGroups.size(); ++i) {
      std::ostringstream frameText;
      frameGroups[i].print(frameText, "", pugi::format_raw);
      texts.push_back(before + frameText.str() + after);
      for (auto& p : s->frames_[i].parts) p.document = i;
    }
  } else {
    std::ostringstream out;
    doc.save(out, "", pugi::format_raw);
    texts.push_back(out.str());
  }

  // Each document read and its parts measured on its own (on the helpers' threads too), then
  // the first failure in document and part order reported, as when they are read one by one.
  std::vector<Part*> parts;
  std::vector<std::vector<std::size_t>> partsOf(texts.size());
  for (auto& f : s->frames_)
    for (auto& p : f.parts) {
      partsOf[p.document].push_back(parts.size());
      parts.push_back(&p);
    }
  std::vector<SvgHandle> handles(texts.size());
  std::vector<std::string> handleErrors(texts.size()), partErrors(parts.size());
  RsvgRectangle vp{s->viewport_[0], s->viewport_[1], s->viewport_[2], s->viewport_[3]};
  auto readDocument = [&](std::size_t d) {
    std::string msg;
    handles[d].reset(newHandle(texts[d], msg));
    if (!handles[d]) {
      handleErrors[d] = "librsvg cannot read it (" + msg + ")";
      return;
    }
    for (std::size_t i : partsOf[d]) {
      Part& p = *parts[i];
      RsvgRectangle ink{}, logical{};
      GError* err = nullptr;
      if (!rsvg_handle_get_geometry_for_layer(handles[d].get(), p.ref.c_str(), &vp, &ink, &logical, &err)) {
        partErrors[i] = "cannot measure element " + p.ref + " (" + (err ? err->message : "unknown error") + ")";
        if (err) g_error_free(err);
        continue;
      }
      p.ink = {ink.x, ink.y, ink.width, ink.height};
      p.logical = {logical.x, logical.y, logical.width, logical.height};
      p.hasInk = ink.width > 0 || ink.height > 0;
    }
  };
  shareOut(texts.size(), readDocument, helpers);
  for (const auto& e : handleErrors)
    if (!e.empty()) b.fail(e);
  for (const auto& e : partErrors)
    if (!e.empty()) b.fail(e);
  s->documents_ = std::move(handles);
  s->texts_ = std::move(texts);
  s->claimed_.assign(s->documents_.size(), 0);
  s->lent_.assign(s->documents_.size(), 0);
  s->spares_.resize(s->documents_.size());
  return s;
}

Rectangle ArtSymbol::frameBounds(int frame, bool withStrokes) const {
  Rectangle r;
  if (frame < 1 || frame > static_cast<int>(frames_.size())) return r;
  for (const auto& p : frames_[frame - 1].parts)
    if (p.hasInk) r = r.united(p.matrix.transformRect(withStrokes ? p.ink : p.logical));
  return r;
}

RsvgHandle* ArtSymbol::mainHandle(std::size_t document) const {
  if (claimed_[document]) return documents_[document].get();
  std::lock_guard<std::mutex> lock(lendMutex_);
  if (!lent_[document]) {
    claimed_[document] = 1;
    return documents_[document].get();
  }
  // A worker has the document's handle for a moment: draw with one of the main thread's own.
  if (!spares_[document]) {
    std::string error;
    spares_[document].reset(newHandle(texts_[document], error));
  }
  return spares_[document] ? spares_[document].get() : documents_[document].get();
}

void ArtSymbol::drawPart(cairo_t* cr, const Part& part) const {
  RsvgRectangle vp{viewport_[0], viewport_[1], viewport_[2], viewport_[3]};
  GError* err = nullptr;
  if (!rsvg_handle_render_layer(mainHandle(part.document), cr, part.ref.c_str(), &vp, &err)) {
    if (!renderErrorReported_) {
      renderErrorReported_ = true;
      trace("art symbol " + name_ + ": cannot draw " + part.ref + (err ? std::string(": ") + err->message : ""));
    }
    if (err) g_error_free(err);
  }
}

ArtSymbol::Painter::Painter(std::shared_ptr<const ArtSymbol> symbol)
    : symbol_(std::move(symbol)),
      handles_(symbol_->documents_.size(), nullptr),
      own_(symbol_->documents_.size()),
      borrowed_(symbol_->documents_.size(), false) {}

ArtSymbol::Painter::~Painter() {
  std::lock_guard<std::mutex> lock(symbol_->lendMutex_);
  for (std::size_t d = 0; d < borrowed_.size(); ++d)
    if (borrowed_[d]) symbol_->lent_[d] = 0;
}

bool ArtSymbol::Painter::draw(cairo_t* cr, const Part& part, std::string& error) {
  std::size_t d = part.document;
  if (!handles_[d]) {
    {
      // Reading a document again costs more than drawing it: borrow the document's own handle
      // while the main thread has never drawn with it and no other painter holds it.
      std::lock_guard<std::mutex> lock(symbol_->lendMutex_);
      if (!symbol_->claimed_[d] && !symbol_->lent_[d]) {
        symbol_->lent_[d] = 1;
        borrowed_[d] = true;
        handles_[d] = symbol_->documents_[d].get();
      }
    }
    if (!handles_[d]) {
      own_[d].reset(newHandle(symbol_->texts_[d], error));
      if (!own_[d]) {
        error = "art symbol " + symbol_->name_ + ": librsvg cannot read it again (" + error + ")";
        return false;
      }
      handles_[d] = own_[d].get();
    }
  }
  RsvgRectangle vp{symbol_->viewport_[0], symbol_->viewport_[1], symbol_->viewport_[2], symbol_->viewport_[3]};
  GError* err = nullptr;
  if (rsvg_handle_render_layer(handles_[d], cr, part.ref.c_str(), &vp, &err)) return true;
  error = "art symbol " + symbol_->name_ + ": cannot draw " + part.ref + (err ? std::string(": ") + err->message : "");
  if (err) g_error_free(err);
  return false;
}

bool ArtSymbol::partHit(const Part& part, double x, double y) const {
  if (!part.hasInk || !part.ink.contains(x, y)) return false;
  static auto* probe = new Probe();  // kept for the run
  cairo_t* cr = probe->context.get();
  cairo_save(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  cairo_paint(cr);
  cairo_restore(cr);
  cairo_save(cr);
  // The point lands on the middle of the probe pixel.
  cairo_translate(cr, 0.5 - x, 0.5 - y);
  drawPart(cr, part);
  cairo_restore(cr);
  cairo_surface_flush(probe->surface.get());
  return cairo_image_surface_get_data(probe->surface.get())[0] > 0;
}

}  // namespace runtime
