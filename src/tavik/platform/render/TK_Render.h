#pragma once
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "runtime/BitmapData.h"
#include "runtime/ColorMatrixFilter.h"
#include "runtime/DisplayObject.h"
#include "runtime/EventDispatcher.h"
#include "runtime/Rectangle.h"
#include "tavik/platform/render/TK_RenderQuery.h"
#include "tavik/platform/render/TK_Sprite.h"
#include "tavik/platform/textures/TK_Asset.h"
#include "tavik/platform/tweener/TweenTarget.h"

namespace runtime {
class WorkerPool;
}

namespace tavik {

// The rasteriser: draws its queued clips into their assets one query at a time and reports the
// run's progress as "renderProgress" 0..100 (TK_RenderEvent). With the preloader, the run starts
// one frame after renderAll and queries follow one another within a frame only until their time
// since the last pause passes MAX_FRAME_TIME ms (runtime::Clock); without it everything is drawn
// inside renderAll. The report that ends a run is marked `endsRun`; after it the rasteriser
// touches nothing of its own, so a listener may destroy it there. Main thread only.
//
// With workers (setWorkers), clips of untouched art are planned on the main thread and drawn by
// the workers (runtime::VectorRaster: the same pixels): a clip only the rasteriser holds as soon
// as it is queued, any other at the start of the run. The run files the frames in queue order,
// one report per query, in slices of MAX_FRAME_TIME ms between frames (on the virtual clock a
// slice waits for the workers and lends a hand, so runs repeat). A query the workers cannot take
// (other display objects, text, a failed drawing) is drawn whole on the main thread in its turn.
class TK_Render : public runtime::EventDispatcher, public TweenTarget {
 public:
  static constexpr int MAX_FRAME_TIME = 17;

  // One fully transparent pixel with rect (0, 0, 0, 0); a copy stands for artwork of zero size.
  static const std::shared_ptr<TK_BmdTexture>& EMPTY_FRAME();
  // The drawing container shared by every rasteriser; never on the stage.
  static TK_Sprite& container();

  TK_Render();
  ~TK_Render() override;

  // The colour filter given to every clip queued afterwards (the engine's colour adjustment).
  void setColorFilter(int brightness = 0, int contrast = 0, int saturation = 0, int hue = 0);
  // Gives the clip the colour filter (when one is set) as its only filter and queues it.
  // `onlyHolder`: nothing but the rasteriser holds or changes the clip from here on, so that the
  // workers may draw it at once.
  void addQuery(std::shared_ptr<runtime::DisplayObject> sprite, std::shared_ptr<TK_Asset> asset,
                bool onlyHolder = false);
  // Worker threads for the queries and runs from now on; 0 (the default) draws on the main thread.
  void setWorkers(unsigned count);
  unsigned workers() const { return workers_; }
  // With workers, starts reading and parsing the named art symbols on a few of them (the few
  // large files first, the rest in the order given; the other workers stay free to draw);
  // without, does nothing. Symbols with text are left to the main thread. awaitSymbol() hands one
  // to runtime::ArtSymbol::load.
  void preloadSymbols(const std::vector<std::string>& names);
  // Waits for the symbol's preload, if one runs, or reads it here when no reader has started it,
  // and lets ArtSymbol::load have it; a failed preload is left for load() to report.
  void awaitSymbol(const std::string& name);
  // Starts a run; an empty queue reports 100 (ending the run) inside the call.
  void renderAll(bool usePreloader = true);
  // Destroys the waiting queries, cancels the pending start, and counts from 0 again; the
  // running query goes on. With workers, every query of the run not yet filed is dropped.
  void reset();
  // Resets, stops the running query and drops the queue: nothing more is drawn or reported.
  void destroy();

  // Draws the clip's current frame for the asset: measured in the drawing container (with
  // strokes for a transparent asset without quality), whole px, plus the asset's padding; a
  // transparent bitmap, or an opaque one on black. The clip stays in the container.
  static std::shared_ptr<TK_BmdTexture> getFrame(const std::shared_ptr<runtime::DisplayObject>& sprite,
                                                 const TK_Asset& asset);
  // Draws the sprite (its own bounds with strokes, or `rect`) at the stage's quality. With
  // `autoReplace` a bitmap-filled shape takes the sprite's place in its parent (runtime::ArgumentError
  // when it has none).
  static std::shared_ptr<runtime::BitmapData> quickRender(const std::shared_ptr<runtime::DisplayObject>& sprite,
                                                          bool alpha = true, bool smoothing = false,
                                                          bool autoReplace = false,
                                                          const runtime::Rectangle* rect = nullptr);

  // engine-internal: the state of the run.
  bool usePreloader = true;
  std::shared_ptr<TK_RenderQuery> query;
  std::deque<std::shared_ptr<TK_RenderQuery>> queries;
  int completed = 0;   // queries started in this run, the running one included
  int timer = 0;       // ms when the running query started
  int frameTime = 0;   // ms of query time since the last pause for a frame
  std::optional<runtime::ColorMatrixFilter> colorFilter;
  // A run on the workers and the work ahead of it (TK_Render.cpp).
  struct Batch;
  struct Preloads;

  // TweenTarget: a source of timeouts only.
  bool hasTweenProperty(std::string_view) const override { return false; }
  double getTweenProperty(std::string_view) const override { return 0; }
  void setTweenProperty(std::string_view, double) override {}

 private:
  void startRun();
  void startBatch();
  void collectBatch();
  runtime::WorkerPool& pool();
  void renderNextQuery();
  void renderProgress(runtime::Event& event);
  void dispatchProgress(double value, bool endsRun);
  void stopQuery(const std::shared_ptr<TK_RenderQuery>& q);
  void dropBatch();
  void dropPreloads();
  bool destroyed_ = false;
  unsigned workers_ = 0;
  std::unique_ptr<Batch> batch_;  // the run's jobs, and the ones drawn ahead of it
  std::shared_ptr<Preloads> preloads_;  // shared with the readers on the workers
  std::unique_ptr<runtime::WorkerPool> pool_;  // declared after batch_: its jobs go first
};

}  // namespace tavik
