#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "runtime/Rectangle.h"

typedef struct _cairo_surface cairo_surface_t;

namespace runtime {
class Stage;
}
namespace tavik {
class TK_TavikClip;
class TK_View;
class TK_ViewContainer;
}  // namespace tavik

// Bone clips of the game's animation documents drawn as the game draws them: read by the
// engine's animation reader, posed by its bone clips, from the pictures rasterised as start-up
// rasterises them. Main thread; nothing here steps a clip by itself.
namespace bone_sheet {

// Reads <folder>/<name>.xml for each name into the engine's animation factory under that name.
// runtime::Error names a document that is missing or broken.
void readDocuments(const std::filesystem::path& folder, const std::vector<std::string>& names);

// Rasterises every picture the named animations (already read) use into the engine's asset store,
// with the game's colour filter, as start-up does; pictures that are stored already are kept.
// A picture missing from the art library is traced and left out (a clip of it then fails to build).
void renderBoneArt(const std::vector<std::string>& names);

// One bone clip of a read animation alone on a stage of width x height px, its origin at
// (originX, originY), drawn at `scale`, over a plain background colour (0xRRGGBB).
class Figure {
 public:
  Figure(const std::string& animation, int width, int height, double originX, double originY, double scale = 1,
         std::uint32_t background = 0xFFFFFF);
  ~Figure();
  Figure(const Figure&) = delete;
  Figure& operator=(const Figure&) = delete;

  tavik::TK_TavikClip& clip() { return *clip_; }
  // The view of bone `index` in document order (the first is drawn in front).
  tavik::TK_View& bone(std::size_t index);
  std::size_t boneCount() const;
  // Shows frame `frame` of state `state` (both from 1) at once, as a stopped clip.
  void show(std::uint32_t state, std::uint32_t frame);
  // The frame composited: ARGB32, owned by the figure, valid until the next render.
  cairo_surface_t* render();
  // What the clip shows now, in stage px.
  runtime::Rectangle bounds() const;
  double originX() const { return originX_; }
  double originY() const { return originY_; }
  double scale() const { return scale_; }

 private:
  std::shared_ptr<runtime::Stage> stage_;
  tavik::TK_ViewContainer* root_ = nullptr;
  tavik::TK_TavikClip* clip_ = nullptr;
  double originX_, originY_, scale_;
};

// `count` frames of a state of `frames` frames, spread evenly from the first to the last.
std::vector<std::uint32_t> sampleFrames(std::uint32_t frames, unsigned count);

struct SheetOptions {
  unsigned framesPerState = 8;
  double scale = 2;
};

// Writes a contact sheet of the named animations (read, their art rendered) as a PNG: one row per
// state with its document, name and length, then the sampled frames, each cell marked with the
// clip's origin. False with `error` set when a clip cannot be built or the file not written.
bool writeSheet(const std::vector<std::string>& names, const SheetOptions& options, const std::string& path,
                std::string& error);

}  // namespace bone_sheet
