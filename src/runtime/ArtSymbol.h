#pragma once
#include <memory>
#include <string>
#include <vector>

#include "runtime/CHandles.h"
#include "runtime/Matrix.h"
#include "runtime/Rectangle.h"

namespace runtime {

// One art symbol file (assets/art/<Name>.svg), parsed once and shared by every VectorClip of it.
// The SVG user-space origin is the registration point. Frames are the top-level groups
// id="f1", "f2", ... (without them the whole document is one frame); a frame's parts are its
// top-level elements. A part's own `transform` becomes the part's display transform, so the
// part scales and turns about its own origin; a part with display="none" starts hidden.
// Each frame is measured and drawn from a document of its own (the frame and the file's
// top-level elements that are not frames), so reading and drawing cost grows with the frame,
// not with the file; a file whose frames refer into one another keeps one document.
class ArtSymbol {
 public:
  struct Part {
    std::string ref;   // "#id" of the element in the parsed document
    std::string name;  // the element's id as the artist wrote it, or empty
    Matrix matrix;     // part space to symbol space
    bool hidden = false;
    bool hasInk = false;
    Rectangle ink, logical;  // in part space: with strokes, without
    std::size_t document = 0;  // which parsed document holds the element
  };
  struct Frame {
    std::vector<Part> parts;
  };

  // The symbol of that name from the assets folder, parsed on first use. Raises runtime::Error
  // naming the symbol when the file is missing, and naming the file when it is broken.
  static std::shared_ptr<const ArtSymbol> load(const std::string& name);
  // Parses SVG text; `label` names it in errors.
  static std::shared_ptr<const ArtSymbol> parse(const std::string& name, const std::string& svgText,
                                                const std::string& label);
  // True when the assets folder holds art/<name>.svg.
  static bool exists(const std::string& name);

  ArtSymbol(const ArtSymbol&) = delete;
  ArtSymbol& operator=(const ArtSymbol&) = delete;

  const std::string& name() const { return name_; }
  const std::vector<Frame>& frames() const { return frames_; }
  // Frame 1..count: the union of its parts' bounds in symbol space (empty when it has none).
  Rectangle frameBounds(int frame, bool withStrokes) const;

  // Draws one part in part space onto `cr` (its current transform applies).
  void drawPart(cairo_t* cr, const Part& part) const;
  // The part's drawn coverage at part-space point (x, y).
  bool partHit(const Part& part, double x, double y) const;

 private:
  ArtSymbol() = default;
  std::string name_;
  std::string label_;
  std::vector<SvgHandle> documents_;
  double viewport_[4] = {0, 0, 1, 1};
  std::vector<Frame> frames_;
  mutable bool renderErrorReported_ = false;
};

}  // namespace runtime
