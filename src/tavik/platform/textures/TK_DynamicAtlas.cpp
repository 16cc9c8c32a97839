/*
 * Packs the frames of loaded clips into texture pages, draws them there and runs a colour
 * adjustment over each page. The load calls only collect children; pack() then gives every frame a
 * page and a point. From there startRendering draws on the main thread, in slices unless fast,
 * while startRenderingOn hands the work to a pool and continueRendering has to be called until it
 * returns true. Both ways finish by setting isLoaded and sending RENDER_COMPLETE. Load clips
 * before the first run, since later runs reuse the pages and places already worked out.
 */
#include "tavik/platform/textures/TK_DynamicAtlas.h"

#include <cmath>
#include <exception>
#include <optional>
#include <set>

#include "runtime/BitmapData.h"
#include "runtime/Clock.h"
#include "runtime/Errors.h"
#include "runtime/PixelOps.h"
#include "runtime/VectorClip.h"
#include "runtime/VectorRaster.h"
#include "runtime/WorkerPool.h"
#include "tavik/platform/render/TK_RenderEvent.h"
#include "tavik/platform/textures/TK_BmdAssets.h"
#include "tavik/platform/tweener/TK_Tweener.h"
#include "tavik/platform/utils/colorFilter/TK_AdjustColor.h"
#include "tavik/platform/utils/global/getClassName.h"

namespace tavik {

TK_DynamicAtlas::TK_DynamicAtlas(std::string name, std::string type, double scale, std::uint32_t space,
                                 std::uint32_t pad)
    : spacing(static_cast<int>(space)),
      padding(static_cast<int>(pad)),
      textureType(std::move(type)),
      scaleFactor(scale),
      name_(std::move(name)) {}

// A run on workers. A worker packs (the main thread touches nothing of the atlas meanwhile);
// then one job per clip draws its frames (one librsvg handle per symbol for them all), each where
// it goes on a clear bitmap of its page's size (cairo draws art alike only at the same place, and
// onto a new surface alike only when the page is new too), cut to what it covers, and laid over
// its page in its turn; last, a job per page applies the identity colour adjustment.
struct TK_DynamicAtlas::WorkerRun {
  enum class Phase { Packing, Filing, Filtering };
  struct Frame {
    std::size_t child = 0;
    std::uint32_t frame = 1;
    std::optional<runtime::VectorRaster> plan;    // none: drawn on the main thread
    bool firstOnPage = false;                     // its page is new when it is drawn
    runtime::Rectangle reach;                     // in page px: all its drawing can touch
    std::shared_ptr<runtime::BitmapData> bitmap;  // the pixels of `reach`
  };
  struct Job {
    std::vector<Frame> frames;
    // Has a meaning only while `queued` is true; a job without any planned frame is never
    // submitted.
    std::size_t ticket = 0;
    bool queued = false;
  };
  explicit WorkerRun(runtime::WorkerPool& pool) : pool(pool) {}
  ~WorkerRun() { pool.cancel(); }  // the jobs' data goes with the run
  runtime::WorkerPool& pool;
  Phase phase = Phase::Packing;
  std::size_t packTicket = 0;
  std::exception_ptr packFailure;
  // Held by pointer because each worker task keeps the address of its Job while this vector grows.
  std::vector<std::unique_ptr<Job>> jobs;  // by child
  // nextJob and nextFrame mark where filing resumes on the next call; filed and total count frames
  // for the progress figure.
  std::size_t nextJob = 0, nextFrame = 0, filed = 0, total = 0;
  std::vector<std::size_t> filters;  // tickets
};

// The timeout set by renderNextFrame captures `this`, so it must not outlive the atlas.
TK_DynamicAtlas::~TK_DynamicAtlas() { TK_Tweener::global().remove(this); }

void TK_DynamicAtlas::loadFromArray(const std::vector<const runtime::ClassInfo*>& assets, bool enablePadding) {
  for (const runtime::ClassInfo* cls : assets)
    if (cls) loadFromClass(*cls, enablePadding);
}

void TK_DynamicAtlas::loadFromClipsArray(const std::vector<ClipRecord>& assets, bool enablePadding) {
  for (const ClipRecord& r : assets) loadFromClip(r.clip, r.name, enablePadding);
}

namespace {
// A class without a factory, an empty factory and a factory that returns null all end in the same
// CLASS_ERROR.
std::shared_ptr<runtime::DisplayObject> instanceOf(const runtime::ClassInfo& clipClass) {
  const auto* factory = clipClass.factoryAs<runtime::DisplayObjectFactory>();
  std::shared_ptr<runtime::DisplayObject> clip = factory && *factory ? (*factory)() : nullptr;
  if (!clip) throw runtime::Error(TK_BmdAssets::CLASS_ERROR + clipClass.qualifiedName);
  return clip;
}
}  // namespace

void TK_DynamicAtlas::loadFromClass(const runtime::ClassInfo& clipClass, bool enablePadding) {
  loadFromClip(instanceOf(clipClass), getClassName(clipClass), enablePadding);
}

void TK_DynamicAtlas::loadFromClassAsBitmap(const runtime::ClassInfo& clipClass, bool transparent) {
  childs.push_back(
      std::make_shared<TK_DynamicAtlasChild>(instanceOf(clipClass), getClassName(clipClass), 0, scaleFactor, transparent));
}

void TK_DynamicAtlas::loadFromClip(std::shared_ptr<runtime::DisplayObject> clip, const std::string& clipName,
                                   bool enablePadding) {
  if (!clip) throw runtime::ArgumentError("TK_DynamicAtlas: no clip to load under \"" + clipName + "\"");
  childs.push_back(std::make_shared<TK_DynamicAtlasChild>(std::move(clip), clipName, enablePadding ? padding : 0,
                                                          scaleFactor));
}

TK_DynamicAtlasData* TK_DynamicAtlas::createAtlasData() {
  auto page = std::make_unique<TK_DynamicAtlasData>(textureType, scaleFactor);
  // The number is the page count before the push, so an atlas "ui" gets "ui_0", then "ui_1".
  page->name = name_ + "_" + std::to_string(data.size());
  data.push_back(std::move(page));
  return data.back().get();
}

// Places frames in load order on the current page, growing it when a frame does not fit and moving
// to the next page only once it has its largest size. Each growth starts the placement again from
// the first frame. Needs at least one page in `data`.
void TK_DynamicAtlas::calculateAtlasSize() {
  // A frame must fit an empty page of the largest side, or pages would be made for ever.
  const int largest = data.front()->maxSize > TK_DynamicAtlasData::START_SIZE ? data.front()->maxSize
                                                                               : TK_DynamicAtlasData::START_SIZE;
  for (const auto& child : childs) {
    for (std::uint32_t f = 0; f < child->totalFrames; ++f) {
      const runtime::Rectangle& b = child->boundsVector[f];
      // Spacing counts towards the side: with 2 px spacing, a frame 1023 px wide needs 1025 and is
      // refused if the largest side is 1024.
      if (b.width + spacing > largest || b.height + spacing > largest)
        throw runtime::Error("TK_DynamicAtlas \"" + name_ + "\": frame " + std::to_string(f + 1) + " of \"" +
                             child->clipName + "\" (" + std::to_string(static_cast<long long>(b.width)) + " x " +
                             std::to_string(static_cast<long long>(b.height)) + " px with " + std::to_string(spacing) +
                             " px spacing) is larger than the largest page of " + std::to_string(largest) + " px");
    }
  }
  bool restart = true;
  while (restart) {
    restart = false;
    // Only moves forward within a pass: once a frame has failed to fit a full-sized page, later
    // frames do not try that page again, even small ones.
    std::size_t pageIndex = 0;
    for (const auto& child : childs) {
      for (std::uint32_t f = 0; f < child->totalFrames && !restart; ++f) {
        const runtime::Rectangle& b = child->boundsVector[f];
        const int w = static_cast<int>(b.width) + spacing, h = static_cast<int>(b.height) + spacing;
        for (;;) {
          TK_DynamicAtlasData* page = data[pageIndex].get();
          runtime::Rectangle placed = page->maxRects->insert(w, h, TK_MaxRects::SHORT_SIDE_FIT);
          // A placed rectangle of zero height means the page had no room.
          if (placed.height != 0) {
            child->pointsVector[f] = {placed.x, placed.y};
            // A plain pointer stays valid while `data` grows, because the pages are held by
            // unique_ptr.
            child->atlasData[f] = page;
            break;
          }
          if (page->size < page->maxSize) {
            // Grow this page and place everything again from the first frame.
            page->increaseSize();
            // The other pages keep their size but get empty packers, as their rectangles belong to
            // the abandoned pass. The points and pages noted in the children are overwritten by
            // the next pass.
            for (const auto& p : data) {
              if (p.get() == page) continue;
              p->maxRects = std::make_unique<TK_MaxRects>(p->size, p->size);
            }
            restart = true;
            break;
          }
          ++pageIndex;
          if (pageIndex == data.size()) createAtlasData();
        }
      }
      if (restart) break;
    }
  }
  // Bitmaps are made only now, when no page can grow any more.
  for (const auto& page : data) page->initBitmapData();
}

void TK_DynamicAtlas::pack() {
  if (!isLoaded && data.empty()) {
    createAtlasData();
    try {
      calculateAtlasSize();
    } catch (...) {
      data.clear();  // a later run packs again
      throw;
    }
  } else {
    for (const auto& page : data) page->initBitmapData();
  }
}

void TK_DynamicAtlas::startRendering(bool fast) {
  fastMode = fast;
  pack();
  prepareChildsArray();
  renderNextFrame();
}

void TK_DynamicAtlas::startRenderingOn(runtime::WorkerPool& workers) {
  fastMode = true;
  workerRun_ = std::make_unique<WorkerRun>(workers);
  WorkerRun* run = workerRun_.get();
  run->packTicket = workers.submit([this, run] {
    try {
      pack();
    } catch (...) {
      // Kept for continueRendering, which rethrows it on its caller's thread.
      run->packFailure = std::current_exception();
    }
  });
}

// Takes the worker run as far as it can go within the budget and returns true once the atlas is
// complete. A negative budget waits for every step; otherwise the call returns false when a job is
// unfinished or the time is spent, and the next call resumes from the stored phase and indices.
// Without a run it just returns isLoaded.
bool TK_DynamicAtlas::continueRendering(double budgetMs) {
  if (!workerRun_) return isLoaded;
  WorkerRun& run = *workerRun_;
  const bool wait = budgetMs < 0;
  if (run.phase == WorkerRun::Phase::Packing) {
    if (!run.pool.done(run.packTicket)) {
      if (!wait) return false;
      run.pool.wait(run.packTicket, -1, true);
    }
    if (run.packFailure) {
      // Copied out first, because the reset destroys the run that holds it.
      std::exception_ptr failure = run.packFailure;
      workerRun_.reset();
      std::rethrow_exception(failure);
    }
    std::set<const TK_DynamicAtlasData*> started;
    for (std::size_t c = 0; c < childs.size(); ++c) {
      TK_DynamicAtlasChild& child = *childs[c];
      auto job = std::make_unique<WorkerRun::Job>();
      for (std::uint32_t f = 1; f <= child.totalFrames; ++f) {
        // The bounds and the plan below are taken from the child's current frame, so it has to be
        // moved there first.
        child.gotoFrame(f);
        WorkerRun::Frame frame;
        frame.child = c;
        frame.frame = f;
        TK_DynamicAtlasData* page = child.atlasData[f - 1];
        // True for the first frame planned on a page: frames on pages 0, 0, 1 give true, false,
        // true.
        frame.firstOnPage = started.insert(page).second;
        const runtime::Rectangle& b = child.boundsVector[f - 1];
        const runtime::Point& at = child.pointsVector[f - 1];
        // Moves the frame's bounds to its packed point: with b.x = -20 and at.x = 100 the shift is
        // 120, so the left edge lands on 100.
        runtime::Matrix shift = runtime::Matrix::translation(at.x - b.x, at.y - b.y);
        // The frame's ink, lines included, and a pixel of edge around it.
        runtime::Rectangle ink;
        if (page && child.accumulateBounds(shift, true, true, ink)) {
          // Rounds outwards and adds one pixel: ink from 3.4 to 10.2 gives x = 2 and a right edge
          // of 12, so a width of 10.
          runtime::Rectangle r{std::floor(ink.x) - 1, std::floor(ink.y) - 1, 0, 0};
          r.width = std::ceil(ink.right()) + 1 - r.x;
          r.height = std::ceil(ink.bottom()) + 1 - r.y;
          // Cut to the page, so the region copied out later lies within the drawn bitmap. An empty
          // reach leaves the frame without a plan, and filing then draws it on the main thread.
          frame.reach = r.intersection({0, 0, static_cast<double>(page->size), static_cast<double>(page->size)});
          if (!frame.reach.isEmpty())
            frame.plan = runtime::VectorRaster::plan(child, shift, page->size, page->size, true, 0, "high");
        }
        job->queued = job->queued || frame.plan.has_value();
        job->frames.push_back(std::move(frame));
      }
      run.total += job->frames.size();
      if (job->queued) {
        // Moving the unique_ptr into run.jobs does not move the Job itself, so this address holds
        // until the run ends.
        WorkerRun::Job* each = job.get();
        job->ticket = run.pool.submit([each] {
          runtime::VectorRaster::Painters painters;
          for (auto& f : each->frames) {
            if (!f.plan) continue;
            auto whole = f.plan->draw(painters, nullptr, f.firstOnPage);
            const runtime::Rectangle& r = f.reach;
            f.bitmap = whole->region(static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.width),
                                     static_cast<int>(r.height));
          }
        });
      }
      run.jobs.push_back(std::move(job));
    }
    run.phase = WorkerRun::Phase::Filing;
    if (!wait) return false;  // the planning took this frame's share
  }
  if (run.phase == WorkerRun::Phase::Filing) {
    const double started = runtime::Clock::millis();
    auto alive = lifeToken();
    while (run.nextJob < run.jobs.size()) {
      WorkerRun::Job& job = *run.jobs[run.nextJob];
      if (job.queued && !run.pool.done(job.ticket)) {
        if (!wait) return false;
        run.pool.wait(job.ticket, -1, true);
      }
      // Jobs and frames are filed strictly in load order, whichever job finishes first, since what
      // already lies on the page decides how the next frame goes on. Frames skipped by `continue`
      // still count as filed.
      for (; run.nextFrame < job.frames.size(); ++run.nextFrame, ++run.filed) {
        // Checked between frames, so a single slow frame can overrun the budget but is never left
        // half filed.
        if (!wait && runtime::Clock::millis() - started > budgetMs) return false;
        WorkerRun::Frame& f = job.frames[run.nextFrame];
        TK_DynamicAtlasChild& child = *childs[f.child];
        TK_DynamicAtlasData* page = child.atlasData[f.frame - 1];
        if (!page || !page->bitmapData) continue;
        const runtime::Point& at = child.pointsVector[f.frame - 1];
        const int x = static_cast<int>(f.reach.x), y = static_cast<int>(f.reach.y);
        // Laid over a clear part of the page, the frame's own pixels are what drawing it there
        // gives. Not art alone, a drawing that failed, or lines reaching onto a frame filed
        // before: drawn on the main thread, as it always was.
        if (!f.bitmap || !runtime::PixelOps::clearUnder(page->bitmapData->surface(), f.bitmap->surface(), x, y)) {
          child.gotoFrame(f.frame);
          child.render();
          f.bitmap.reset();
          continue;
        }
        runtime::PixelOps::drawOver(page->bitmapData->surface(), f.bitmap->surface(), x, y, page->bitmapData->rect());
        page->bitmapData->changed();
        page->addSubTexture(child.textureName(f.frame), at.x, at.y, child.boundsVector[f.frame - 1]);
        f.bitmap.reset();
      }
      ++run.nextJob;
      run.nextFrame = 0;
      TK_RenderEvent e(TK_RenderEvent::SPRITE_RENDERED, 0);
      dispatchEvent(e);
      // A listener may destroy the atlas during the report; after that no member may be touched.
      if (!*alive) return false;
    }
    // Queued only after the last frame is filed, because each filter job rewrites a whole page in
    // place.
    run.filters = queueColorFilter(0, 0, 0, 0, run.pool);
    run.phase = WorkerRun::Phase::Filtering;
  }
  for (std::size_t t : run.filters) {
    if (run.pool.done(t)) continue;
    if (!wait) return false;
    run.pool.wait(t, -1, true);
  }
  // The run ends before the event, so a listener sees a loaded atlas with no run in progress.
  // `run` refers to freed memory from here on.
  workerRun_.reset();
  childsForRender.clear();
  nextChild_ = 0;
  isLoaded = true;
  TK_RenderEvent e(TK_RenderEvent::RENDER_COMPLETE, 0);
  dispatchEvent(e);
  return true;
}

double TK_DynamicAtlas::renderedFraction() const {
  if (!workerRun_) return isLoaded ? 1 : 0;
  const WorkerRun& run = *workerRun_;
  switch (run.phase) {
    case WorkerRun::Phase::Packing: return 0;
    // Filing covers 0.1 to 0.95: 50 of 200 frames filed gives 0.1 + 0.85 * 0.25 = 0.3125. With no
    // frames at all it gives 0.95 and avoids a division by zero.
    case WorkerRun::Phase::Filing: return 0.1 + 0.85 * (run.total ? static_cast<double>(run.filed) / run.total : 1);
    case WorkerRun::Phase::Filtering: return 0.95;
  }
  return 0;
}

void TK_DynamicAtlas::prepareChildsArray() {
  // Works on a copy of the list, so `childs` stays complete for a later run.
  childsForRender = childs;
  nextChild_ = 0;
  currentChild.reset();
}

// Draws one frame per turn of the loop, keeping its place in currentChild and nextChild_ so that a
// timeout can carry on from there. When no child is left it calls stopRendering.
void TK_DynamicAtlas::renderNextFrame() {
  auto alive = lifeToken();
  while (currentChild || nextChild_ < childsForRender.size()) {
    int started = runtime::Clock::getTimer();
    if (!currentChild) {
      currentChild = childsForRender[nextChild_++];
      currentChild->gotoFrame(1);
    }
    currentChild->render();
    std::uint32_t frame = currentChild->currentFrame();
    // A current frame of 0 also ends the child, after that one drawing.
    if (frame == 0 || frame >= currentChild->totalFrames) {
      currentChild.reset();
      TK_RenderEvent e(TK_RenderEvent::SPRITE_RENDERED, 0);
      dispatchEvent(e);
      if (!*alive) return;
    } else {
      currentChild->gotoFrame(frame + 1);
    }
    frameTime += runtime::Clock::getTimer() - started;
    // The sum includes time spent in SPRITE_RENDERED listeners. It is tested after a frame is
    // drawn, so each slice draws at least one.
    if (!fastMode && frameTime > MAX_FRAME_TIME) {
      frameTime = 0;
      TK_Tweener::global().addTimeoutFrom(this, 1, [this] { renderNextFrame(); });
      return;
    }
  }
  stopRendering();
}

void TK_DynamicAtlas::stopRendering() {
  // Goes before the event so that listeners receive adjusted pages; the event comes last because a
  // listener may destroy the atlas.
  setColorFilter();
  childsForRender.clear();
  nextChild_ = 0;
  isLoaded = true;
  TK_RenderEvent e(TK_RenderEvent::RENDER_COMPLETE, 0);
  dispatchEvent(e);
}

// With a pool, queues one job per page and blocks until all are done; without one, filters the
// pages one after another on the calling thread.
void TK_DynamicAtlas::setColorFilter(int brightness, int contrast, int saturation, int hue,
                                     runtime::WorkerPool* workers) {
  if (workers) {
    for (std::size_t t : queueColorFilter(brightness, contrast, saturation, hue, *workers)) workers->wait(t, -1, true);
    return;
  }
  runtime::ColorMatrixFilter filter = TK_AdjustColor::getFilter(brightness, contrast, saturation, hue);
  for (const auto& page : data) {
    if (!page->bitmapData || page->bitmapData->disposed()) continue;
    page->bitmapData->applyFilter(*page->bitmapData, page->bitmapData->rect(), {0, 0}, filter);
  }
}

std::vector<std::size_t> TK_DynamicAtlas::queueColorFilter(int brightness, int contrast, int saturation, int hue,
                                                           runtime::WorkerPool& workers) {
  runtime::ColorMatrixFilter filter = TK_AdjustColor::getFilter(brightness, contrast, saturation, hue);
  std::vector<std::size_t> tickets;
  for (const auto& page : data) {
    if (!page->bitmapData || page->bitmapData->disposed()) continue;
    runtime::BitmapData* bitmap = page->bitmapData.get();  // one job per page touches it
    // The filter is captured by value because the local ends before the job runs. The bitmap is a
    // bare pointer, so its page must stay alive until the ticket is done.
    tickets.push_back(workers.submit([bitmap, filter] { bitmap->applyFilter(*bitmap, bitmap->rect(), {0, 0}, filter); }));
  }
  return tickets;
}

}  // namespace tavik
