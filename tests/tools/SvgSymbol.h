#pragma once
#include <cairo.h>
#include <librsvg/rsvg.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tools_test {

struct Box {
  double x = 0, y = 0, w = 0, h = 0;
};

// One library symbol loaded through librsvg, with the facts of its document that the symbol
// format fixes (view box, size, top-level elements, frame groups).
class SvgSymbol {
 public:
  // Null with `error` set when the file cannot be read or parsed.
  static std::unique_ptr<SvgSymbol> load(const std::string& path, std::string& error);
  ~SvgSymbol();

  const Box& viewBox() const { return viewBox_; }
  double width() const { return width_; }
  double height() const { return height_; }
  // Top-level drawable elements: tag and id (empty when none), in document order.
  struct Element {
    std::string tag, id;
  };
  const std::vector<Element>& topLevel() const { return topLevel_; }
  // Frame count by the f-group convention (0: a single-frame symbol).
  int frameCount() const { return frames_; }
  // Non-empty when the document breaks the frame or feature rules.
  const std::string& formatError() const { return formatError_; }
  // Ink bounds of an element ("#id") or of the whole document (empty id), in user units.
  std::optional<Box> ink(const std::string& id = "") const;
  // Draws the document (or one element) with the symbol's origin at (x, y) of `cr`.
  bool draw(cairo_t* cr, double x, double y, const std::string& id = "") const;
  // An ARGB image of the view box with one frame (1-based) or the whole document (0).
  cairo_surface_t* renderFrame(int frame) const;

 private:
  SvgSymbol() = default;
  RsvgHandle* handle_ = nullptr;
  Box viewBox_;
  double width_ = 0, height_ = 0;
  std::vector<Element> topLevel_;
  int frames_ = 0;
  std::string formatError_;
};

// Alpha (0..255) of one pixel of an ARGB32 surface; 0 outside it.
int alphaAt(cairo_surface_t* s, int x, int y);
// Counts pixels with alpha above `threshold`.
long opaqueCount(cairo_surface_t* s, int threshold = 8);

}  // namespace tools_test
