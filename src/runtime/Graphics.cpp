/*
 * Records drawing calls as groups of local-px shapes and replays them through cairo, or through
 * quicker bitmap paths where the shape allows. Each change of fill opens a new group; lineTo and
 * drawRect add to the last one, as outlines if it has a fill and as strokes if a line style is
 * set. draw() paints the groups in order, each group's strokes over its fill. The rectangles that
 * bounds() caches also serve hit() and draw(), so code that changes points must clear
 * boundsValid_.
 */
#include "runtime/Graphics.h"

#include <cairo.h>

#include <algorithm>

#include "runtime/Renderer.h"
#include "runtime/SampledDraws.h"

namespace runtime {
namespace {

void setRgba(cairo_t* cr, std::uint32_t rgb, double alpha) {
  // Each byte is scaled to 0..1: 0xFF8000 gives 1.0, 128/255 (about 0.502) and 0.
  cairo_set_source_rgba(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, alpha);
}

// An alpha for drawing: 0..1, and 1 for a value that is not a number.
double drawAlpha(double alpha) { return std::clamp(std::isfinite(alpha) ? alpha : 1.0, 0.0, 1.0); }

// Grows r to take in a square of half-width pad around the point. While any is false the old
// content of r is ignored and replaced. Points (10,20) and (20,20) with pad 2 give {8,18,4,4},
// then {8,18,14,4}.
void extend(Rectangle& r, bool& any, double x, double y, double pad) {
  Rectangle p{x - pad, y - pad, 2 * pad, 2 * pad};
  if (!any) {
    r = p;
    any = true;
    return;
  }
  double l = std::min(r.x, p.x), t = std::min(r.y, p.y);
  double rr = std::max(r.right(), p.right()), b = std::max(r.bottom(), p.bottom());
  r = {l, t, rr - l, b - t};
}

// Counts the edges crossed by a ray running from the point towards larger x; an odd count means
// inside. For the square (0,0)..(10,10) and the point (5,5) only the edge at x = 10 lies to the
// right, so the answer is true.
bool insideEvenOdd(const std::vector<Point>& poly, double x, double y) {
  bool in = false;
  std::size_t n = poly.size();
  // j trails i by one and starts at the last point, so the closing edge is tested although it is
  // not stored.
  for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
    const Point& a = poly[i];
    const Point& b = poly[j];
    // The first test also keeps the division from meeting zero: it passes only when a.y and b.y
    // differ.
    if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}

// Projects p onto the line through a and b and clamps the position t to the segment. With a =
// (0,0), b = (10,0) and p = (13,4), t is 1.3, clamped to 1, and the distance to (10,0) is 5. A
// segment of no length counts as the point a.
double distanceToSegment(Point p, Point a, Point b) {
  double dx = b.x - a.x, dy = b.y - a.y;
  double len2 = dx * dx + dy * dy;
  double t = len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0) : 0;
  double ex = a.x + t * dx - p.x, ey = a.y + t * dy - p.y;
  return std::sqrt(ex * ex + ey * ey);
}

}  // namespace

// lineRgb_ and lineAlpha_ may keep old values, because stroking starts again only through
// lineStyle(), which sets both.
void Graphics::clear() {
  groups_.clear();
  pen_ = {};
  lineThickness_ = NAN;
  newOutline_ = newStroke_ = true;
  boundsValid_ = false;
}

// Lines may be drawn before any fill was begun; they then go into a first group whose fill kind is
// None.
Graphics::Group& Graphics::current() {
  if (groups_.empty()) groups_.emplace_back();
  return groups_.back();
}

// Both flags are set so that the next lineTo starts fresh lists from the pen in the new group
// instead of extending one of the group before.
void Graphics::startGroup(Fill f) {
  Group g;
  g.fill = std::move(f);
  groups_.push_back(std::move(g));
  newOutline_ = newStroke_ = true;
  boundsValid_ = false;
}

void Graphics::beginFill(std::uint32_t rgb, double alpha) {
  Fill f;
  f.kind = Fill::Kind::Solid;
  f.rgb = rgb & 0xFFFFFF;
  f.alpha = drawAlpha(alpha);
  startGroup(std::move(f));
}

void Graphics::beginBitmapFill(std::shared_ptr<BitmapData> bitmap, const Matrix* matrix, bool repeat, bool smooth) {
  Fill f;
  // A null bitmap turns into no fill at all, so a fill of kind Bitmap has a non-null pointer,
  // which draw() relies on when it dereferences it. Outlines drawn under such an empty fill are
  // not recorded, though strokes still are.
  f.kind = bitmap ? Fill::Kind::Bitmap : Fill::Kind::None;
  f.bitmap = std::move(bitmap);
  if (matrix) f.matrix = *matrix;
  f.repeat = repeat;
  f.smooth = smooth;
  startGroup(std::move(f));
}

// A group without a fill is opened rather than the last one changed, so that lines drawn from now
// on are painted over the finished fill.
void Graphics::endFill() { startGroup(Fill{}); }

void Graphics::lineStyle(double thickness, std::uint32_t rgb, double alpha) {
  // NaN fails the comparison and is stored as it is, which is what makes stroking() false. A
  // negative thickness becomes 0, which still strokes.
  lineThickness_ = thickness < 0 ? 0 : thickness;
  lineRgb_ = rgb & 0xFFFFFF;
  lineAlpha_ = drawAlpha(alpha);
  newStroke_ = true;
}

void Graphics::moveTo(double x, double y) {
  pen_ = {x, y};
  // Bounds stay valid here: the pen position counts only once lineTo has stored it as a starting
  // point.
  newOutline_ = newStroke_ = true;
}

// Extends the fill's outline and the stroke separately, since each can be broken without the
// other: lineStyle() in the middle of a shape starts a new stroke but lets the outline run on. A
// new list begins with the pen, so moveTo(0,0) and lineTo(10,0) store two points.
void Graphics::lineTo(double x, double y) {
  Group& g = current();
  if (g.fill.kind != Fill::Kind::None) {
    if (newOutline_ || g.outlines.empty()) {
      g.outlines.push_back({pen_});
      newOutline_ = false;
    }
    g.outlines.back().push_back({x, y});
  }
  if (stroking()) {
    if (newStroke_ || g.strokes.empty()) {
      g.strokes.push_back(Stroke{lineThickness_, lineAlpha_, lineRgb_, {pen_}});
      newStroke_ = false;
    }
    g.strokes.back().points.push_back({x, y});
  }
  pen_ = {x, y};
  boundsValid_ = false;
}

void Graphics::drawRect(double x, double y, double w, double h) {
  Group& g = current();
  std::vector<Point> box{{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
  // The stroke takes a copy of the corners, as the outline below moves the vector away. Its closed
  // flag makes draw() and hit() add the fourth side.
  if (stroking()) g.strokes.push_back(Stroke{lineThickness_, lineAlpha_, lineRgb_, box, true});
  if (g.fill.kind != Fill::Kind::None) g.outlines.push_back(std::move(box));
  pen_ = {x, y};
  // The rectangle is complete in itself, so a lineTo after it must not add points to its lists.
  newOutline_ = newStroke_ = true;
  boundsValid_ = false;
}

void Graphics::fillBitmapRect(std::shared_ptr<BitmapData> bitmap, const Matrix* matrix, bool smooth, double x,
                              double y, double w, double h) {
  // Tests for the shape the long way below leaves: one group with a single four-point outline and
  // no strokes, then the empty group from endFill(). Reusing it saves allocating groups and points
  // on each call. A null bitmap takes the long way, where it leaves a group without outlines.
  const bool reusable = bitmap && groups_.size() == 2 && groups_[0].outlines.size() == 1 &&
                        groups_[0].outlines[0].size() == 4 && groups_[0].strokes.empty() &&
                        groups_[1].outlines.empty() && groups_[1].strokes.empty();
  if (!reusable) {
    clear();
    beginBitmapFill(std::move(bitmap), matrix, false, smooth);
    drawRect(x, y, w, h);
    endFill();
    return;
  }
  // The old group may have held another kind of fill, so each field of the fill is set, not just
  // the bitmap.
  Fill& f = groups_[0].fill;
  f.kind = Fill::Kind::Bitmap;
  f.rgb = 0;
  f.alpha = 1;
  f.bitmap = std::move(bitmap);
  f.matrix = matrix ? *matrix : Matrix{};
  f.repeat = false;
  f.smooth = smooth;
  std::vector<Point>& box = groups_[0].outlines[0];
  box[0] = {x, y};
  box[1] = {x + w, y};
  box[2] = {x + w, y + h};
  box[3] = {x, y + h};
  groups_[1].fill = Fill{};
  pen_ = {x, y};
  lineThickness_ = NAN;
  newOutline_ = newStroke_ = true;
  boundsValid_ = false;
}

bool Graphics::bounds(bool withStrokes, Rectangle& out) const {
  if (!boundsValid_) {
    bool anyLogical = false, anyInk = false;
    for (const auto& g : groups_) {
      for (const auto& o : g.outlines)
        for (const auto& p : o) {
          extend(logical_, anyLogical, p.x, p.y, 0);
          extend(ink_, anyInk, p.x, p.y, 0);
        }
      for (const auto& s : g.strokes)
        for (const auto& p : s.points) {
          extend(logical_, anyLogical, p.x, p.y, 0);
          extend(ink_, anyInk, p.x, p.y, s.thickness / 2);
        }
    }
    hasBounds_ = anyLogical;
    boundsValid_ = true;
  }
  if (!hasBounds_) return false;
  out = withStrokes ? ink_ : logical_;
  return true;
}

// Rejects by the ink bounds first, then tests each group's fill and strokes. Only geometry counts:
// the alpha of a colour and the pixels of a bitmap are not looked at.
bool Graphics::hit(double x, double y) const {
  Rectangle b;
  if (!bounds(true, b) || x < b.x || y < b.y || x > b.right() || y > b.bottom()) return false;
  for (const auto& g : groups_) {
    if (g.fill.kind != Fill::Kind::None) {
      bool in = false;
      for (const auto& o : g.outlines)
        if (o.size() > 2 && insideEvenOdd(o, x, y)) in = !in;
      if (in) return true;
    }
    for (const auto& s : g.strokes) {
      // Half the drawn width; thickness 0 is drawn 1 wide, so it reaches 0.5.
      double reach = (s.thickness > 0 ? s.thickness : 1.0) / 2;
      for (std::size_t i = 1; i < s.points.size(); ++i)
        if (distanceToSegment({x, y}, s.points[i - 1], s.points[i]) <= reach) return true;
      if (s.closed && s.points.size() > 2 && distanceToSegment({x, y}, s.points.back(), s.points.front()) <= reach)
        return true;
    }
  }
  return false;
}

namespace {

// The outline is an axis-aligned rectangle (as drawRect makes it).
bool asBox(const std::vector<Point>& o, Rectangle& r) {
  std::size_t n = o.size();
  // An outline drawn back to its start with lineTo repeats the first point, which is dropped here.
  if (n == 5 && o[4] == o[0]) n = 4;
  if (n != 4) return false;
  for (std::size_t i = 0; i < 4; ++i) {
    const Point& a = o[i];
    const Point& b = o[(i + 1) % 4];
    if (a.x != b.x && a.y != b.y) return false;
  }
  // Taking the extremes puts a negative size in order: drawRect(10, 0, -10, 5) gives x 0 and width
  // 10. A box without area is refused below.
  double l = std::min({o[0].x, o[1].x, o[2].x, o[3].x}), t = std::min({o[0].y, o[1].y, o[2].y, o[3].y});
  double rr = std::max({o[0].x, o[1].x, o[2].x, o[3].x}), b = std::max({o[0].y, o[1].y, o[2].y, o[3].y});
  r = {l, t, rr - l, b - t};
  return r.width > 0 && r.height > 0;
}

}  // namespace

bool Graphics::opaqueRectangle(Rectangle& out) const {
  const Group* fill = nullptr;
  for (const auto& g : groups_) {
    if (!g.strokes.empty()) return false;
    // Groups without shapes, such as the one endFill() leaves, do not count against the single
    // rectangle.
    if (g.outlines.empty()) continue;
    if (fill || g.fill.kind != Fill::Kind::Solid || g.fill.alpha < 1 || g.outlines.size() != 1) return false;
    fill = &g;
  }
  return fill && asBox(fill->outlines[0], out);
}

namespace {

// Cairo wants the matrix from user space to the pattern, hence the inverse of the bitmap's
// placement. User space here is whatever matrix is set on the context when the pattern becomes its
// source: device px in drawBitmapBox, local px in draw().
void setPattern(cairo_pattern_t* pattern, const Matrix& deviceToBitmap, bool repeat, bool smooth) {
  cairo_matrix_t pm{deviceToBitmap.a, deviceToBitmap.b, deviceToBitmap.c,
                    deviceToBitmap.d, deviceToBitmap.tx, deviceToBitmap.ty};
  cairo_pattern_set_matrix(pattern, &pm);
  cairo_pattern_set_extend(pattern, repeat ? CAIRO_EXTEND_REPEAT : CAIRO_EXTEND_PAD);
  cairo_pattern_set_filter(pattern, smooth ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_NEAREST);
}

void fillCurrentPath(cairo_t* cr, double alpha) {
  // cairo_fill has no alpha of its own for a pattern, so the path becomes a clip and the pattern
  // is painted through it. Save and restore keep that clip from cutting later drawing.
  if (alpha < 1) {
    cairo_save(cr);
    cairo_clip(cr);
    cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
  } else {
    cairo_fill(cr);
  }
}

}  // namespace

void Graphics::drawBitmapBox(RenderContext& ctx, const Matrix& m, double alpha, const Fill& fill, const Rectangle& box) {
  // Every sprite and tile: a clipped paint, on whole device pixels when upright, which keeps the
  // compositor on its fast paths.
  const BitmapData& bmp = *fill.bitmap;
  const bool smooth = fill.smooth || ctx.forceSmoothing;
  const bool axisAligned = m.b == 0 && m.c == 0;
  Rectangle image = fill.matrix.transformRect(bmp.rect());
  // Compares with a small tolerance, since a box computed from a scale can differ from the image
  // in the last digits.
  const bool wholeImage = std::fabs(image.x - box.x) < 1e-9 && std::fabs(image.y - box.y) < 1e-9 &&
                          std::fabs(image.width - box.width) < 1e-9 && std::fabs(image.height - box.height) < 1e-9;
  // Bitmap px to local px, then local px to device px.
  Matrix toDevice = fill.matrix.then(m);
  // A bitmap that fills its rectangle once, unscaled and upright or turned, covers exactly the
  // pixels a clip would keep: it needs none.
  const bool unscaled = axisAligned && std::fabs(toDevice.a) == 1 && std::fabs(toDevice.d) == 1;
  const bool clipped = !(wholeImage && !fill.repeat && (unscaled || !axisAligned));
  bool clipBox = false;
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  if (unscaled && !clipped) {
    toDevice.tx = toWholePixel(toDevice.tx);
    toDevice.ty = toWholePixel(toDevice.ty);
  } else if (axisAligned) {
    Rectangle d = m.transformRect(box);
    // An unscaled bitmap moves to whole pixels together with its rectangle, so tiles laid edge to
    // edge at a fractional offset still meet without a gap.
    double shiftX = 0, shiftY = 0;
    if (std::fabs(toDevice.a) == 1 && std::fabs(toDevice.d) == 1) {
      shiftX = toWholePixel(toDevice.tx) - toDevice.tx;
      shiftY = toWholePixel(toDevice.ty) - toDevice.ty;
      toDevice.tx += shiftX;
      toDevice.ty += shiftY;
    }
    // Each edge is rounded by itself, not the position and size, so two boxes that share an edge
    // get the same pixel for it.
    x0 = toWholePixel(d.x + shiftX), y0 = toWholePixel(d.y + shiftY);
    x1 = toWholePixel(d.right() + shiftX), y1 = toWholePixel(d.bottom() + shiftY);
    clipBox = true;
  }
  const Rectangle boxArea{x0, y0, std::max(0.0, x1 - x0), std::max(0.0, y1 - y0)};
  // Upright and unscaled on whole pixels, within the image (no edge continuation): copied by hand.
  if (unscaled && toDevice.a == 1 && toDevice.d == 1 && alpha >= 1 && !fill.repeat) {
    // With both scales exactly 1 the image takes up its own size in device px.
    Rectangle placed{toDevice.tx, toDevice.ty, static_cast<double>(bmp.width()), static_cast<double>(bmp.height())};
    Rectangle area = clipBox ? boxArea : placed;
    // A box reaching past the image needs continued edge pixels, which the copy does not supply,
    // so it goes on to cairo, as it does when drawBitmap returns false.
    bool inside = wholeImage || (area.x >= placed.x && area.y >= placed.y && area.right() <= placed.right() &&
                                 area.bottom() <= placed.bottom());
    if (inside && ctx.drawBitmap(bmp, placed.x, placed.y, area)) return;
  }
  ctx.settle();
  cairo_pattern_t* pattern = bmp.pattern();
  const cairo_matrix_t cm{m.a, m.b, m.c, m.d, m.tx, m.ty};
  // The context is a parameter so that the same steps can run on ctx.cr or on one SampledDraws
  // passes in. Unclipped, the matrix and source stay changed afterwards; draw() therefore sets its
  // matrix again before each path.
  auto paint = [&](cairo_t* cr) {
    if (clipped) cairo_save(cr);
    cairo_new_path(cr);
    if (clipBox) {
      // boxArea is already in device px, so the matrix must not be applied to it again.
      cairo_identity_matrix(cr);
      cairo_rectangle(cr, boxArea.x, boxArea.y, boxArea.width, boxArea.height);
      cairo_clip(cr);
    } else if (clipped) {
      cairo_set_matrix(cr, &cm);
      cairo_rectangle(cr, box.x, box.y, box.width, box.height);
      cairo_clip(cr);
    }
    setPattern(pattern, toDevice.inverted(), fill.repeat, smooth);
    // Inside its own rectangle a bitmap needs no edge continuation.
    if (wholeImage && !fill.repeat) cairo_pattern_set_extend(pattern, CAIRO_EXTEND_NONE);
    // Has to come before cairo_set_source, which ties the pattern to the matrix in force; the
    // pattern's own matrix expects device px.
    cairo_identity_matrix(cr);
    cairo_set_source(cr, pattern);
    if (alpha < 1) {
      cairo_paint_with_alpha(cr, alpha);
    } else {
      cairo_paint(cr);
    }
    if (clipped) cairo_restore(cr);
  };
  // Scaled or turned, drawn again unchanged: from the pixels kept of the last frame's paint. Not
  // for a turned box clip, whose edges are partly covered pixels.
  if (alpha >= 1 && (clipBox || !clipped)) {
    // The last argument tells apart the edge modes that paint() would use: 1 repeated, 0 nothing
    // outside the image, 2 edge pixels continued. Alpha is not passed to the key, so only opaque
    // paints may come here.
    SampledDraws::Key key = SampledDraws::keyOf(bmp, toDevice, smooth, fill.repeat ? 1 : wholeImage ? 0 : 2);
    Rectangle reach = boxArea;
    if (clipBox) {
      key.hasBox = true;
      const double b[4] = {x0, y0, x1, y1};
      std::copy(b, b + 4, key.box);
    } else {
      // The image and a source pixel around it (smoothing reaches half a pixel out), rounded out.
      Rectangle r = toDevice.transformRect({-1, -1, bmp.width() + 2.0, bmp.height() + 2.0});
      reach = {r.x - 1, r.y - 1, r.width + 2, r.height + 2};
    }
    if (SampledDraws::draw(ctx, key, reach, paint)) return;
  }
  // The whole image turned or scaled (cut to its box when upright): sampled by hand.
  if (wholeImage && !fill.repeat && (clipBox || !clipped) &&
      ctx.drawSampledBitmap(bmp, toDevice.inverted(), alpha, clipBox ? boxArea : ctx.clip, smooth))
    return;
  // Reached when none of the quicker ways took the bitmap.
  paint(ctx.cr);
}

void Graphics::draw(RenderContext& ctx, const Matrix& m, double alpha) const {
  Rectangle b;
  if (!bounds(true, b)) return;
  // Outlines of zero size still stroke a dot: pad before culling.
  if (!ctx.reaches(m, {b.x - 1, b.y - 1, b.width + 2, b.height + 2})) return;
  cairo_t* cr = ctx.cr;
  cairo_matrix_t cm{m.a, m.b, m.c, m.d, m.tx, m.ty};
  cairo_set_antialias(cr, ctx.lowQuality ? CAIRO_ANTIALIAS_NONE : CAIRO_ANTIALIAS_DEFAULT);
  for (const auto& g : groups_) {
    if (g.fill.kind != Fill::Kind::None && !g.outlines.empty()) {
      bool smooth = g.fill.smooth || ctx.forceSmoothing;
      Rectangle box;
      // The pattern is null for a solid fill as well as for a disposed bitmap, so the branches
      // below check the kind first.
      cairo_pattern_t* pattern = g.fill.kind == Fill::Kind::Bitmap ? g.fill.bitmap->pattern() : nullptr;
      // Only the fill's own matrix must be upright here; m may still turn the box, which
      // drawBitmapBox handles.
      if (pattern && g.fill.matrix.b == 0 && g.fill.matrix.c == 0 && g.outlines.size() == 1 &&
          asBox(g.outlines[0], box)) {
        drawBitmapBox(ctx, m, alpha, g.fill, box);
      } else {
        ctx.settle();
        cairo_set_matrix(cr, &cm);
        cairo_new_path(cr);
        for (const auto& o : g.outlines) {
          if (o.size() < 2) continue;
          cairo_move_to(cr, o[0].x, o[0].y);
          for (std::size_t i = 1; i < o.size(); ++i) cairo_line_to(cr, o[i].x, o[i].y);
          cairo_close_path(cr);
        }
        // Must stay the same rule as in hit(), or clicks and pixels would disagree about holes.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        if (g.fill.kind == Fill::Kind::Solid) {
          setRgba(cr, g.fill.rgb, g.fill.alpha * alpha);
          cairo_fill(cr);
        } else if (pattern) {
          setPattern(pattern, g.fill.matrix.inverted(), g.fill.repeat, smooth);
          cairo_set_source(cr, pattern);
          fillCurrentPath(cr, alpha);
        } else {
          cairo_new_path(cr);  // a disposed bitmap fills nothing
        }
      }
    }
    if (g.strokes.empty()) continue;
    ctx.settle();
    // Set again because drawBitmapBox can leave another matrix. It stays in force for
    // cairo_stroke, so line widths scale with m.
    cairo_set_matrix(cr, &cm);
    for (const auto& s : g.strokes) {
      if (s.points.empty()) continue;
      cairo_new_path(cr);
      cairo_move_to(cr, s.points[0].x, s.points[0].y);
      for (std::size_t i = 1; i < s.points.size(); ++i) cairo_line_to(cr, s.points[i].x, s.points[i].y);
      if (s.closed) cairo_close_path(cr);
      // Thickness 0 is drawn 1 local px wide, the width hit() assumes.
      cairo_set_line_width(cr, s.thickness > 0 ? s.thickness : 1.0);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
      setRgba(cr, s.rgb, s.alpha * alpha);
      cairo_stroke(cr);
    }
  }
}

}  // namespace runtime
