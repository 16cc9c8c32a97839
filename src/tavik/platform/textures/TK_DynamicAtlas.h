#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/ClassRegistry.h"
#include "runtime/DisplayObject.h"
#include "runtime/EventDispatcher.h"
#include "tavik/platform/textures/TK_DynamicAtlasChild.h"
#include "tavik/platform/textures/TK_DynamicAtlasData.h"
#include "tavik/platform/tweener/TweenTarget.h"

namespace runtime {
class WorkerPool;
}

namespace tavik {

// A texture atlas made at run time from vector clips: every frame of every loaded clip is
// measured, packed (short-side fit, no turning) into square power-of-two pages, drawn into its
// page and listed in the page's description as a SubTexture with its pivot (the clip's origin).
// A run draws one frame per step and, unless in fast mode, waits for the next display frame
// once its drawing has taken more than MAX_FRAME_TIME ms since the last pause. It dispatches
// "spriteRendered" after each clip and "renderComplete" once at the end (TK_RenderEvent, value
// 0). Load every clip before the first run; nothing may touch the loaded clips during a run. A
// frame larger than the largest page raises runtime::Error when packing. Main thread only.
class TK_DynamicAtlas : public runtime::EventDispatcher, public TweenTarget {
 public:
  static constexpr int MAX_FRAME_TIME = 17;

  struct ClipRecord {
    std::shared_ptr<runtime::DisplayObject> clip;
    std::string name;
  };

  TK_DynamicAtlas(std::string name, std::string textureType, double scaleFactor = 1, std::uint32_t spacing = 1,
                  std::uint32_t padding = 1);
  ~TK_DynamicAtlas() override;

  void loadFromArray(const std::vector<const runtime::ClassInfo*>& assets, bool enablePadding = true);
  void loadFromClipsArray(const std::vector<ClipRecord>& assets, bool enablePadding = true);
  // An instance of the class, under the class's short name; runtime::Error for a class that
  // makes no display object.
  void loadFromClass(const runtime::ClassInfo& clipClass, bool enablePadding = true);
  // The clip under `name`, with the atlas's padding (none when enablePadding is false).
  void loadFromClip(std::shared_ptr<runtime::DisplayObject> clip, const std::string& name, bool enablePadding = true);
  // loadFromClass measured as the bitmap store measures its pictures: no margin, and line
  // strokes included for a transparent picture (none for an opaque one), so that each texture
  // has the size and registration point of the bitmap path's frame.
  void loadFromClassAsBitmap(const runtime::ClassInfo& clipClass, bool transparent);
  // Packs on the first run, then draws every frame into fresh page bitmaps.
  void startRendering(bool fastMode = false);
  // A fast run done on `workers` (the same pixels): they pack and draw, the main thread plans
  // the drawing and files each frame into its page in order; a frame the workers cannot draw
  // (anything but untouched art) is drawn on the main thread in its turn. Each
  // continueRendering() takes the run as far as the workers allow, filing for about
  // `budgetMs` of the main thread's time (negative: waiting for the workers, helping them, until
  // the run is over), and gives true once it is over and "renderComplete" went out. Nothing may
  // touch the atlas but these calls meanwhile; the pool outlives the run.
  void startRenderingOn(runtime::WorkerPool& workers);
  bool continueRendering(double budgetMs);
  // The part of the run done so far, 0 to 1.
  double renderedFraction() const;
  // The colour adjustment applied in place to every page bitmap, a page per worker when given.
  void setColorFilter(int brightness = 0, int contrast = 0, int saturation = 0, int hue = 0,
                      runtime::WorkerPool* workers = nullptr);
  // The same queued on the workers, a job per page; their tickets.
  std::vector<std::size_t> queueColorFilter(int brightness, int contrast, int saturation, int hue,
                                            runtime::WorkerPool& workers);
  const std::string& name() const { return name_; }
  std::size_t length() const { return childs.size(); }

  // The pages, in the order made.
  std::vector<std::unique_ptr<TK_DynamicAtlasData>> data;

  // engine-internal
  int frameTime = 0;
  int spacing = 1;
  int padding = 1;
  bool fastMode = false;
  bool isLoaded = false;
  std::string textureType;
  double scaleFactor = 1;
  std::vector<std::shared_ptr<TK_DynamicAtlasChild>> childs;
  std::vector<std::shared_ptr<TK_DynamicAtlasChild>> childsForRender;
  std::shared_ptr<TK_DynamicAtlasChild> currentChild;

  // TweenTarget: a source of timeouts only.
  bool hasTweenProperty(std::string_view) const override { return false; }
  double getTweenProperty(std::string_view) const override { return 0; }
  void setTweenProperty(std::string_view, double) override {}

 private:
  struct WorkerRun;
  void calculateAtlasSize();
  void pack();
  TK_DynamicAtlasData* createAtlasData();
  void prepareChildsArray();
  void renderNextFrame();
  void stopRendering();

  std::string name_;
  std::size_t nextChild_ = 0;  // the next clip of childsForRender
  std::unique_ptr<WorkerRun> workerRun_;
};

}  // namespace tavik
