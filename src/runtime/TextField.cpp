/*
 * Lays a string out into lines, renders them into a cached ARGB32 picture and paints that picture
 * clipped to the field's box. The setters store their value and call changed(), which marks the
 * layout stale. layout() then rebuilds sizes and picture on the next demand: from a size getter,
 * from a draw, or from changed() itself when the box follows the text. Free helpers split, wrap
 * and measure the text with fonts from one shared cache.
 */
#include "runtime/TextField.h"

#include <SDL_ttf.h>

#include <cairo.h>

#include <cmath>
#include <map>

#include "runtime/Log.h"
#include "runtime/PixelOps.h"
#include "runtime/Renderer.h"

namespace runtime {
namespace {

const char* kRegularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr double kGutter = 2;

// Fonts by (pixel size, bold), opened on first use and kept for the run (a cache of the font
// library: never destroyed, so text drawn by later statics still finds it).
struct FontCache {
  std::map<std::pair<int, bool>, TtfFont> fonts;
  bool failed = false;
};

FontCache& fontCache() {
  static auto* cache = new FontCache();
  return *cache;
}

// The cache owns the returned font, so callers must not close it. One failure, of the engine or of
// a font file, sets `failed`: the reason is logged once and later calls give null, even for sizes
// already open.
TTF_Font* font(int px, bool bold) {
  FontCache& cache = fontCache();
  if (cache.failed) return nullptr;
  auto key = std::make_pair(px, bold);
  if (auto it = cache.fonts.find(key); it != cache.fonts.end()) return it->second.get();
  if (!TTF_WasInit() && TTF_Init() != 0) {
    cache.failed = true;
    trace(std::string("text: cannot start the font engine: ") + TTF_GetError());
    return nullptr;
  }
  TtfFont f(TTF_OpenFont(bold ? kBoldFont : kRegularFont, px));
  if (!f) {
    cache.failed = true;
    trace(std::string("text: cannot open the font: ") + TTF_GetError());
    return nullptr;
  }
  return cache.fonts.emplace(key, std::move(f)).first->second.get();
}

int textWidthOf(TTF_Font* f, const std::string& s) {
  int w = 0, h = 0;
  if (s.empty() || TTF_SizeUTF8(f, s.c_str(), &w, &h) != 0) return 0;
  return w;
}

// Starts with one line, so empty text gives one empty line. "a\r\nb" holds a single break: two
// lines with multiline, "a b" without.
std::vector<std::string> splitLines(const std::string& text, bool multiline) {
  std::vector<std::string> lines(1);
  for (std::size_t i = 0; i < text.size(); ++i) {
    char ch = text[i];
    if (ch == '\r' || ch == '\n') {
      if (ch == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      if (multiline) {
        lines.emplace_back();
      } else {
        lines.back() += ' ';
      }
      continue;
    }
    lines.back() += ch;
  }
  return lines;
}

// Greedy fill: a word joins the current line while the joined string fits maxWidth. If "one two"
// measures 50 and "one two six" 75, a limit of 60 gives "one two" and "six". A word wider than the
// limit stays whole on its own line, and an empty line still yields one entry, so blank lines
// survive wrapping.
std::vector<std::string> wrap(TTF_Font* f, const std::string& line, int maxWidth) {
  std::vector<std::string> out;
  std::string current;
  std::size_t i = 0;
  while (i <= line.size()) {
    std::size_t space = line.find(' ', i);
    if (space == std::string::npos) space = line.size();
    std::string word = line.substr(i, space - i);
    std::string candidate = current.empty() ? word : current + " " + word;
    if (!current.empty() && textWidthOf(f, candidate) > maxWidth) {
      out.push_back(current);
      current = word;
    } else {
      current = candidate;
    }
    i = space + 1;
  }
  out.push_back(current);
  return out;
}

// An SDL surface of non-premultiplied ARGB8888 painted onto `cr` at (x, y).
void paintGlyphs(cairo_t* cr, SDL_Surface* s, double x, double y) {
  SdlSurface argb(SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0));
  if (!argb) return;
  CairoSurface img(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, argb->w, argb->h));
  auto* dst = cairo_image_surface_get_data(img.get());
  int dstStride = cairo_image_surface_get_stride(img.get());
  SDL_LockSurface(argb.get());
  // Cairo's ARGB32 wants colour multiplied by alpha. Rows advance by each surface's own byte
  // stride, since the two may pad differently.
  for (int row = 0; row < argb->h; ++row) {
    auto* in = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(argb->pixels) + row * argb->pitch);
    auto* out = reinterpret_cast<std::uint32_t*>(dst + row * dstStride);
    for (int col = 0; col < argb->w; ++col) out[col] = PixelOps::premultiply(in[col]);
  }
  SDL_UnlockSurface(argb.get());
  // Cairo must be told of pixels written behind its back before it uses the surface as a source.
  cairo_surface_mark_dirty(img.get());
  cairo_set_source_surface(cr, img.get(), x, y);
  cairo_paint(cr);
}

}  // namespace

TextField::TextField() = default;

TextField::~TextField() = default;

// With word wrap the width stays as set and only the height follows the text. The growth is scaled
// because x() is outside the field's own scale: a box going from 60 to 80 at scaleX 1 moves x by
// -10 for Center and by -20 for Right.
void TextField::changed() {
  dirty_ = true;
  if (autoSize_ == TextAutoSize::None) return;
  double oldW = boxW_;
  layout();
  if (!wordWrap_) boxW_ = textW_ + 2 * kGutter;
  boxH_ = textH_ + 2 * kGutter;
  double grow = (boxW_ - oldW) * scaleX();
  if (autoSize_ == TextAutoSize::Center) setX(x() - grow / 2);
  if (autoSize_ == TextAutoSize::Right) setX(x() - grow);
}

void TextField::setText(const std::string& utf8) {
  text_ = utf8;
  changed();
}

void TextField::setDefaultTextFormat(const TextFormat& f) {
  format_ = f;
  changed();
}

void TextField::setTextColor(std::uint32_t rgb) {
  format_.color = rgb & 0xFFFFFF;
  changed();
}

void TextField::setAutoSize(TextAutoSize a) {
  autoSize_ = a;
  changed();
}

void TextField::setMultiline(bool v) {
  multiline_ = v;
  changed();
}

void TextField::setWordWrap(bool v) {
  wordWrap_ = v;
  changed();
}

// Converts the outer width to box units: 200 at scaleX 2 or -2 gives a box of 100. At scale 0 the
// value is taken as it is, avoiding a division by zero. Without word wrap, autoSize then replaces
// it with the text's width.
void TextField::setWidth(double v) {
  if (!std::isfinite(v) || v < 0) return;
  boxW_ = scaleX() != 0 ? v / std::fabs(scaleX()) : v;
  changed();
}

void TextField::setHeight(double v) {
  if (!std::isfinite(v) || v < 0) return;
  boxH_ = scaleY() != 0 ? v / std::fabs(scaleY()) : v;
  changed();
}

double TextField::textWidth() const {
  layout();
  return textW_;
}

double TextField::textHeight() const {
  layout();
  return textH_;
}

// Const because getters and drawing call it; it touches mutable cache fields only. Without a font
// or text, the sizes stay 0 and there is no picture.
void TextField::layout() const {
  if (!dirty_) return;
  dirty_ = false;
  pixels_.reset();
  textW_ = textH_ = 0;
  TTF_Font* f = font(std::max(1, static_cast<int>(std::lround(format_.size))), format_.bold);
  if (!f || text_.empty()) return;
  std::vector<std::string> lines;
  for (const auto& l : splitLines(text_, multiline_)) {
    if (wordWrap_) {
      for (auto& w : wrap(f, l, static_cast<int>(boxW_ - 2 * kGutter))) lines.push_back(w);
    } else {
      lines.push_back(l);
    }
  }
  int skip = TTF_FontLineSkip(f), height = TTF_FontHeight(f);
  std::vector<int> widths;
  for (const auto& l : lines) {
    widths.push_back(textWidthOf(f, l));
    textW_ = std::max(textW_, static_cast<double>(widths.back()));
  }
  // The last line counts its full height, not the line skip: three lines with skip 14 and height
  // 15 give 2 * 14 + 15 = 43.
  textH_ = static_cast<double>(skip) * (lines.size() - 1) + height;
  // Lines that are all empty keep their height but need no picture.
  if (textW_ <= 0) return;
  pixels_.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(std::ceil(textW_)),
                                            static_cast<int>(std::ceil(textH_))));
  CairoContext context(cairo_create(pixels_.get()));
  cairo_t* cr = context.get();
  SDL_Color color{static_cast<Uint8>((format_.color >> 16) & 0xFF), static_cast<Uint8>((format_.color >> 8) & 0xFF),
                  static_cast<Uint8>(format_.color & 0xFF), 255};
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Aligns each line within the widest one; drawContent() places the whole block in the box. A
    // centred line of 20 in a block of 41 gets 10.5, floored to 10 to stay on whole pixels.
    double offset = 0;
    if (format_.align == TextAlign::Center) offset = (textW_ - widths[i]) / 2;
    if (format_.align == TextAlign::Right) offset = textW_ - widths[i];
    if (lines[i].empty()) continue;
    if (SdlSurface s{TTF_RenderUTF8_Blended(f, lines[i].c_str(), color)})
      paintGlyphs(cr, s.get(), std::floor(offset), static_cast<double>(skip) * i);
  }
}

bool TextField::contentBounds(bool, Rectangle& out) const {
  out = {0, 0, boxW_, boxH_};
  return true;
}

bool TextField::hitContent(double lx, double ly) const { return Rectangle{0, 0, boxW_, boxH_}.contains(lx, ly); }

void TextField::drawContent(RenderContext& ctx, const Matrix& m, double alpha) const {
  if (boxW_ <= 0 || boxH_ <= 0 || !ctx.reaches(m, {0, 0, boxW_, boxH_})) return;
  // Runs after the visibility test, so a field out of reach isn't laid out just to be skipped.
  layout();
  if (!pixels_) return;
  // The block of lines sits in the box by the alignment: left, centred or right.
  double x = kGutter;
  if (format_.align == TextAlign::Center) x = (boxW_ - textW_) / 2;
  if (format_.align == TextAlign::Right) x = boxW_ - kGutter - textW_;
  ctx.settle();
  cairo_t* cr = ctx.cr;
  cairo_matrix_t cm{m.a, m.b, m.c, m.d, m.tx, m.ty};
  cairo_save(cr);
  cairo_set_matrix(cr, &cm);
  cairo_rectangle(cr, 0, 0, boxW_, boxH_);
  cairo_clip(cr);
  cairo_set_source_surface(cr, pixels_.get(), std::floor(x), kGutter);
  cairo_paint_with_alpha(cr, alpha);
  cairo_restore(cr);
}

}  // namespace runtime
