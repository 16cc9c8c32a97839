#pragma once
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "runtime/BitmapData.h"
#include "runtime/Matrix.h"
#include "runtime/Point.h"
#include "runtime/Rectangle.h"

namespace runtime {

struct RenderContext;

// Vector drawing of a Shape or Sprite, in its local px. A fill (solid or bitmap) runs from
// begin...Fill to endFill or the next fill; its outlines close by themselves and fill even-odd.
// Lines drawn while a line style is set are stroked (round caps and joins). Colours 0xRRGGBB.
class Graphics {
 public:
  void clear();
  void beginFill(std::uint32_t rgb, double alpha = 1);
  // The bitmap (shared) through `matrix` (bitmap px to local px; null: identity). Not repeated,
  // the fill continues the bitmap's edge pixels; `smooth` filters it.
  void beginBitmapFill(std::shared_ptr<BitmapData> bitmap, const Matrix* matrix = nullptr, bool repeat = false,
                       bool smooth = false);
  void endFill();
  // Thickness in px; NaN (the default) ends stroking.
  void lineStyle(double thickness = NAN, std::uint32_t rgb = 0, double alpha = 1);
  void moveTo(double x, double y);
  void lineTo(double x, double y);
  void drawRect(double x, double y, double width, double height);
  // clear(), beginBitmapFill(bitmap, matrix, false, smooth), drawRect(x, y, width, height) and
  // endFill() in one call; after an earlier such call it reuses what that one built.
  void fillBitmapRect(std::shared_ptr<BitmapData> bitmap, const Matrix* matrix, bool smooth, double x, double y,
                      double width, double height);

  // Runtime-internal.
  bool empty() const { return groups_.empty(); }
  bool bounds(bool withStrokes, Rectangle& out) const;
  bool hit(double x, double y) const;
  // The drawing is one upright rectangle filled with a solid colour at full alpha, no lines.
  bool opaqueRectangle(Rectangle& out) const;
  void draw(RenderContext& ctx, const Matrix& m, double alpha) const;

 private:
  struct Fill {
    enum class Kind { None, Solid, Bitmap } kind = Kind::None;
    std::uint32_t rgb = 0;
    double alpha = 1;
    std::shared_ptr<BitmapData> bitmap;
    Matrix matrix;
    bool repeat = false, smooth = false;
  };
  struct Stroke {
    double thickness, alpha;
    std::uint32_t rgb;
    std::vector<Point> points;
    bool closed = false;
  };
  // One fill with its outlines, and the lines drawn while it was current.
  struct Group {
    Fill fill;
    std::vector<std::vector<Point>> outlines;
    std::vector<Stroke> strokes;
  };
  Group& current();
  void startGroup(Fill f);
  // A bitmap filling the upright rectangle `box` (local px) of a fill, drawn through `m`.
  static void drawBitmapBox(RenderContext& ctx, const Matrix& m, double alpha, const Fill& fill, const Rectangle& box);
  bool stroking() const { return std::isfinite(lineThickness_); }

  std::vector<Group> groups_;
  Point pen_;
  double lineThickness_ = NAN, lineAlpha_ = 1;
  std::uint32_t lineRgb_ = 0;
  bool newOutline_ = true, newStroke_ = true;
  mutable bool boundsValid_ = false;
  mutable bool hasBounds_ = false;
  mutable Rectangle logical_, ink_;
};

}  // namespace runtime
