#pragma once
#include <filesystem>
#include <memory>
#include <mutex>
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
// The file is parsed once into one librsvg document that every frame is measured and drawn
// from; measuring or drawing a part costs the same however many frames the file has.
class ArtSymbol {
 public:
  struct Part {
    std::string ref;   // "#id" of the element in the parsed document
    std::string name;  // the element's id as the artist wrote it, or empty
    Matrix matrix;     // part space to symbol space
    bool hidden = false;
    bool hasInk = false;
    Rectangle ink, logical;  // in part space: with strokes, without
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
  // The file of the symbol (empty when there is none) and whether load() has it already.
  static std::filesystem::path fileOf(const std::string& name);
  static bool loaded(const std::string& name);
  // Reads and parses a symbol file as load() does, keeping nothing: any thread as long as the
  // file holds no text (a symbol with text measures its glyphs, so only the main thread may read
  // it: `withText` false gives null for one). Errors as load().
  static std::shared_ptr<const ArtSymbol> read(const std::string& name, const std::filesystem::path& file,
                                               bool withText = true);
  // read() in two steps, for a pool that parses on a few threads and measures on others:
  // readUnmeasured() reads and parses the file (the step that librsvg serialises across threads),
  // measure() then measures every part (once; errors as load()). Only a measured symbol may be
  // drawn or shared; until then one thread at a time may hold it.
  static std::shared_ptr<ArtSymbol> readUnmeasured(const std::string& name, const std::filesystem::path& file,
                                                   bool withText = true);
  void measure();
  // Lets load() hand out a symbol that read() made, unless one of its name is loaded already.
  static void adopt(std::shared_ptr<const ArtSymbol> symbol);
  // Forgets every loaded symbol (clips keep theirs): the next load() reads the file again. For
  // benchmarks and tests of start-up.
  static void clearCache();

  // A librsvg handle of its own over a symbol's document, for drawing its parts on another thread
  // than the main one: the symbol's own handle while the main thread has not drawn with it (lent
  // for the painter's life; the main thread draws with a spare one meanwhile), else a new one read
  // from the document's text. Used by one thread at a time; keeps the symbol alive.
  class Painter {
   public:
    explicit Painter(std::shared_ptr<const ArtSymbol> symbol);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;
    const ArtSymbol& symbol() const { return *symbol_; }
    // Draws one part of the symbol as drawPart() does; false (with `error` set) when librsvg fails.
    bool draw(cairo_t* cr, const Part& part, std::string& error);

   private:
    std::shared_ptr<const ArtSymbol> symbol_;
    RsvgHandle* handle_ = nullptr;  // made on first use
    SvgHandle own_;                 // the one read again
    bool borrowed_ = false;
  };

  ArtSymbol(const ArtSymbol&) = delete;
  ArtSymbol& operator=(const ArtSymbol&) = delete;

  const std::string& name() const { return name_; }
  // Holds text, which only the main thread draws (text needs the font machinery).
  bool hasText() const { return hasText_; }
  const std::vector<Frame>& frames() const { return frames_; }
  // Frame 1..count: the union of its parts' bounds in symbol space (empty when it has none).
  Rectangle frameBounds(int frame, bool withStrokes) const;

  // Draws one part in part space onto `cr` (its current transform applies).
  void drawPart(cairo_t* cr, const Part& part) const;
  // The part's drawn coverage at part-space point (x, y).
  bool partHit(const Part& part, double x, double y) const;

 private:
  ArtSymbol() = default;
  static std::shared_ptr<ArtSymbol> build(const std::string& name, const std::string& svgText,
                                          const std::string& label, bool withText);
  // The handle the main thread draws with (claiming the document's own unless it is lent).
  RsvgHandle* mainHandle() const;

  std::string name_;
  std::string label_;
  SvgHandle document_;
  std::string text_;  // the document's SVG text, to read it again
  // Lending of the document's handle to painters; guarded by lendMutex_.
  mutable std::mutex lendMutex_;
  mutable bool claimed_ = false;  // the main thread draws with the document's handle
  mutable bool lent_ = false;     // a painter holds it
  mutable SvgHandle spare_;       // the main thread's while it was lent
  bool hasText_ = false;
  bool measured_ = false;
  double viewport_[4] = {0, 0, 1, 1};
  std::vector<Frame> frames_;
  mutable bool renderErrorReported_ = false;
};

}  // namespace runtime
