#include "tavik/platform/render/TK_Render.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <filesystem>
#include <mutex>

#include "runtime/Clock.h"
#include "runtime/DisplayObjectContainer.h"
#include "runtime/Errors.h"
#include "runtime/Log.h"
#include "runtime/Numbers.h"
#include "runtime/Shape.h"
#include "runtime/Stage.h"
#include "runtime/VectorClip.h"
#include "runtime/VectorRaster.h"
#include "runtime/WorkerPool.h"
#include "tavik/platform/constatns/TK_GlobalConstants.h"
#include "tavik/platform/constatns/TK_SpriteType.h"
#include "tavik/platform/math/TK_Math.h"
#include "tavik/platform/render/TK_RenderEvent.h"
#include "tavik/platform/tweener/TK_Tweener.h"
#include "tavik/platform/utils/colorFilter/TK_AdjustColor.h"

namespace tavik {

// A run on the workers: one job per query, filed in queue order; the frames of a long clip are
// drawn in several parts at once.
struct TK_Render::Batch {
  // What a worker touches: plans in, bitmaps and failures out.
  struct Frame {
    runtime::Rectangle rect;
    std::optional<runtime::VectorRaster> plan;  // none: an empty frame
    std::shared_ptr<runtime::BitmapData> bitmap;
  };
  struct Work {
    std::vector<Frame> frames;
    std::string error;    // a part left out, traced when the frames are filed
    bool failed = false;  // nothing drawn: the main thread draws the query
    double cost = 0;      // a guess of the drawing time, to start the longest first
    std::size_t ticket = 0;
  };
  struct Job {
    std::shared_ptr<TK_RenderQuery> query;
    std::vector<std::unique_ptr<Work>> works;  // the frames in order; none: drawn on the main thread
  };
  bool running = false;  // a run files the jobs
  std::vector<Job> jobs;
  std::size_t next = 0;  // the next job to file
  // Queries whose clips only the rasteriser holds, drawn since they were queued.
  std::unordered_map<const TK_RenderQuery*, std::vector<std::unique_ptr<Work>>> ahead;
};

// The art symbols read ahead, and the readers on the workers. librsvg parses under a process-wide
// lock: beyond a few parsers at once the others only wait for it. So a few readers parse the
// files one after another and hand the measuring, which runs freely, to the pool; the other
// workers are left to measure and draw. Shared with the jobs; the members below the mutex are
// guarded by it.
struct TK_Render::Preloads {
  struct Symbol {
    std::string name;
    std::filesystem::path file;
    std::uintmax_t bytes = 0;
    enum State { Waiting, Parsing, Parsed, Measuring, Read } state = Waiting;
    std::shared_ptr<runtime::ArtSymbol> symbol;  // null when the file is broken or holds text
  };
  // Readers at once: with the main thread, which reads the symbol it needs itself when no reader
  // has started it, about as many parsers as librsvg keeps busy.
  static unsigned readersFor(unsigned workers) { return std::clamp(workers / 2, 1u, 3u); }

  explicit Preloads(runtime::WorkerPool& pool) : pool(pool) {}

  runtime::WorkerPool& pool;
  std::mutex mutex;
  std::condition_variable read;  // a symbol became Parsed or Read
  std::unordered_map<std::string, std::unique_ptr<Symbol>> byName;
  std::vector<Symbol*> order;  // reading order
  std::size_t next = 0;        // the first of `order` that may still wait
  unsigned readers = 0;        // running
  bool cancelled = false;

  // The next waiting symbol; null when there is none.
  Symbol* take() {
    for (; next < order.size(); ++next)
      if (order[next]->state == Symbol::Waiting) return order[next++];
    return nullptr;
  }
  // The steps of a symbol, each unlocked in between; a step that fails leaves the symbol null,
  // for ArtSymbol::load to report on the main thread.
  void parse(Symbol& s, std::unique_lock<std::mutex>& lock) {
    s.state = Symbol::Parsing;
    lock.unlock();
    std::shared_ptr<runtime::ArtSymbol> symbol;
    try {
      symbol = runtime::ArtSymbol::readUnmeasured(s.name, s.file, false);
    } catch (const std::exception&) {
    }
    lock.lock();
    s.symbol = std::move(symbol);
    s.state = Symbol::Parsed;
    read.notify_all();
  }
  void measure(Symbol& s, std::unique_lock<std::mutex>& lock) {
    s.state = Symbol::Measuring;
    lock.unlock();
    bool measured = true;
    try {
      if (s.symbol) s.symbol->measure();
    } catch (const std::exception&) {
      measured = false;
    }
    lock.lock();
    if (!measured) s.symbol.reset();
    s.state = Symbol::Read;
    read.notify_all();
  }
  // A reader's job: parses the waiting symbols one after another and queues their measuring.
  static void reader(const std::shared_ptr<Preloads>& self) {
    std::unique_lock<std::mutex> lock(self->mutex);
    while (!self->cancelled) {
      Symbol* s = self->take();
      if (!s) break;
      self->parse(*s, lock);
      if (self->cancelled) break;
      self->pool.submit([self, s] {
        std::unique_lock<std::mutex> measuring(self->mutex);
        if (!self->cancelled && s->state == Symbol::Parsed) self->measure(*s, measuring);
      });
    }
    --self->readers;
  }
};

namespace {

bool drawnAsClip(const TK_RenderQuery& q) { return q.asset->type == TK_SpriteType::BITMAP_CLIP; }

// The frames the query draws, planned as TK_Render::getFrame draws them; null when one of them
// cannot be drawn off the main thread.
std::unique_ptr<TK_Render::Batch::Work> planQuery(TK_RenderQuery& q) {
  auto work = std::make_unique<TK_Render::Batch::Work>();
  const TK_Asset& asset = *q.asset;
  auto* clip = dynamic_cast<runtime::VectorClip*>(q.sprite.get());
  int total = drawnAsClip(q) && clip ? clip->totalFrames() : 1;
  TK_Sprite& box = TK_Render::container();
  for (int frame = 1; frame <= total; ++frame) {
    if (drawnAsClip(q) && clip) clip->gotoAndStop(frame);
    box.removeAll();
    box.addChild(q.sprite);
    TK_Render::Batch::Frame planned;
    bool withStrokes = asset.alpha && !asset.quality;
    runtime::Rectangle rect = withStrokes ? q.sprite->getBounds(&box) : q.sprite->getRect(&box);
    if (rect.width > 0 && rect.height > 0) {
      TK_Math::roundRect(rect);
      if (asset.padding > 0) TK_Math::resizeRect(rect, asset.padding, asset.padding);
      planned.rect = rect;
      planned.plan = runtime::VectorRaster::plan(box, runtime::Matrix::translation(-rect.x, -rect.y),
                                                 runtime::toInt32(rect.width), runtime::toInt32(rect.height),
                                                 asset.alpha, asset.alpha ? 0u : 0xFF000000u,
                                                 asset.quality.value_or("high"));
      if (!planned.plan) return nullptr;
    }
    if (planned.plan) work->cost += planned.rect.width * planned.rect.height + 2000.0 * planned.plan->parts();
    work->frames.push_back(std::move(planned));
  }
  return work;
}

// A clip of many frames is drawn in parts of at most this many frames, each by one worker with
// a librsvg handle of its own.
constexpr std::size_t kFramesPerWork = 16;

std::vector<std::unique_ptr<TK_Render::Batch::Work>> split(std::unique_ptr<TK_Render::Batch::Work> work) {
  std::vector<std::unique_ptr<TK_Render::Batch::Work>> parts;
  std::size_t frames = work->frames.size();
  std::size_t count = (frames + kFramesPerWork - 1) / kFramesPerWork;
  if (count <= 1) {
    parts.push_back(std::move(work));
    return parts;
  }
  std::size_t at = 0;
  for (std::size_t i = 0; i < count; ++i) {
    auto part = std::make_unique<TK_Render::Batch::Work>();
    std::size_t end = frames * (i + 1) / count;
    for (; at < end; ++at) {
      const auto& f = work->frames[at];
      if (f.plan) part->cost += f.rect.width * f.rect.height + 2000.0 * f.plan->parts();
      part->frames.push_back(std::move(work->frames[at]));
    }
    parts.push_back(std::move(part));
  }
  return parts;
}

void drawWork(TK_Render::Batch::Work& work) {
  runtime::VectorRaster::Painters painters;  // one librsvg handle per symbol for this job
  try {
    for (auto& f : work.frames) {
      if (!f.plan) continue;
      std::string error;
      f.bitmap = f.plan->draw(painters, &error);
      if (!error.empty() && work.error.empty()) work.error = error;
    }
  } catch (const std::exception& e) {
    work.failed = true;
    work.error = e.what();
  }
}

// What TK_RenderQuery::render(false) draws.
std::vector<std::shared_ptr<TK_BmdTexture>> drawOnMainThread(TK_RenderQuery& q) {
  std::vector<std::shared_ptr<TK_BmdTexture>> frames;
  auto* clip = dynamic_cast<runtime::VectorClip*>(q.sprite.get());
  int total = drawnAsClip(q) && clip ? clip->totalFrames() : 1;
  for (int frame = 1; frame <= total; ++frame) {
    if (drawnAsClip(q) && clip) clip->gotoAndStop(frame);
    frames.push_back(TK_Render::getFrame(q.sprite, *q.asset));
  }
  return frames;
}

// Files the frames in the asset the way TK_RenderQuery does: old frames in their places are
// destroyed and replaced, the list itself is kept.
void fileFrames(TK_Asset& asset, bool asClip, std::vector<std::shared_ptr<TK_BmdTexture>> frames) {
  if (!asset.frames) asset.frames = std::make_shared<BmdFrames>();
  BmdFrames& list = *asset.frames;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    if (!asClip) {
      if (list.size() == 1) list[0]->destroy();
    } else if (i < list.size() && list[i]) {
      list[i]->destroy();
    }
    if (i < list.size()) {
      list[i] = std::move(frames[i]);
    } else {
      list.push_back(std::move(frames[i]));
    }
  }
}

}  // namespace

const std::shared_ptr<TK_BmdTexture>& TK_Render::EMPTY_FRAME() {
  static const auto* frame = new std::shared_ptr<TK_BmdTexture>(std::make_shared<TK_BmdTexture>(
      std::make_shared<runtime::BitmapData>(1, 1, true, 0), runtime::Rectangle{0, 0, 0, 0}));
  return *frame;
}

TK_Sprite& TK_Render::container() {
  static auto* sprite = new std::shared_ptr<TK_Sprite>(std::make_shared<TK_Sprite>());
  return **sprite;
}

TK_Render::TK_Render() = default;

TK_Render::~TK_Render() {
  TK_Tweener::global().remove(this);
  dropBatch();
  for (auto& q : queries) q->destroy();
  if (query) stopQuery(query);
}

void TK_Render::setWorkers(unsigned count) {
  if (count == workers_) return;
  workers_ = count;
  if (!batch_) pool_.reset();
}

runtime::WorkerPool& TK_Render::pool() {
  if (!pool_) pool_ = std::make_unique<runtime::WorkerPool>(workers_);
  return *pool_;
}

void TK_Render::preloadSymbols(const std::vector<std::string>& names) {
  if (workers_ == 0 || destroyed_) return;
  if (!preloads_) preloads_ = std::make_shared<Preloads>(pool());
  Preloads& p = *preloads_;
  std::unique_lock<std::mutex> lock(p.mutex);
  std::vector<Preloads::Symbol*> added;
  for (const auto& name : names) {
    if (runtime::ArtSymbol::loaded(name) || p.byName.count(name)) continue;
    auto file = runtime::ArtSymbol::fileOf(name);
    if (file.empty()) continue;
    auto symbol = std::make_unique<Preloads::Symbol>();
    symbol->name = name;
    symbol->file = file;
    std::error_code ec;
    symbol->bytes = std::filesystem::file_size(file, ec);
    added.push_back(symbol.get());
    p.byName.emplace(name, std::move(symbol));
  }
  // The few large files first, so that no long parse starts last; the rest in the order the
  // loader asks for them, so that their drawing can start while later ones are read.
  std::uintmax_t total = 0;
  for (const auto* a : added) total += a->bytes;
  std::uintmax_t large = added.empty() ? 0 : 3 * total / added.size();
  std::stable_partition(added.begin(), added.end(), [&](const auto* a) { return a->bytes > large; });
  auto firstSmall = std::find_if(added.begin(), added.end(), [&](const auto* a) { return a->bytes <= large; });
  std::stable_sort(added.begin(), firstSmall, [](const auto* a, const auto* b) { return a->bytes > b->bytes; });
  p.order.insert(p.order.end(), added.begin(), added.end());
  for (unsigned want = Preloads::readersFor(workers_); p.readers < want && p.next < p.order.size(); ++p.readers)
    p.pool.submit([shared = preloads_] { Preloads::reader(shared); });
}

void TK_Render::awaitSymbol(const std::string& name) {
  if (!preloads_) return;
  Preloads& p = *preloads_;
  std::unique_lock<std::mutex> lock(p.mutex);
  auto it = p.byName.find(name);
  if (it == p.byName.end()) return;
  Preloads::Symbol& symbol = *it->second;
  // Needed now: a step no one has started is taken here, the measuring too when a reader has
  // just parsed it and the pool has not got to it.
  if (symbol.state == Preloads::Symbol::Waiting) p.parse(symbol, lock);
  p.read.wait(lock, [&] { return symbol.state != Preloads::Symbol::Parsing; });
  if (symbol.state == Preloads::Symbol::Parsed) p.measure(symbol, lock);
  p.read.wait(lock, [&] { return symbol.state == Preloads::Symbol::Read; });
  runtime::ArtSymbol::adopt(std::move(symbol.symbol));  // the entry stays: `order` points at it
}

void TK_Render::dropPreloads() {
  if (!preloads_) return;
  std::lock_guard<std::mutex> lock(preloads_->mutex);
  preloads_->cancelled = true;  // the readers stop after the file in hand
}

void TK_Render::setColorFilter(int brightness, int contrast, int saturation, int hue) {
  colorFilter = TK_AdjustColor::getFilter(brightness, contrast, saturation, hue);
}

void TK_Render::addQuery(std::shared_ptr<runtime::DisplayObject> sprite, std::shared_ptr<TK_Asset> asset,
                         bool onlyHolder) {
  if (colorFilter && sprite) sprite->setFilters({*colorFilter});
  auto q = std::make_shared<TK_RenderQuery>(std::move(sprite), std::move(asset));
  queries.push_back(q);
  if (!onlyHolder || workers_ == 0 || destroyed_ || !q->sprite || !q->asset) return;
  auto work = planQuery(*q);
  if (!work) return;
  if (!batch_) batch_ = std::make_unique<Batch>();
  auto& works = batch_->ahead[q.get()] = split(std::move(work));
  runtime::WorkerPool& workers = pool();
  for (auto& w : works) {
    Batch::Work* each = w.get();
    each->ticket = workers.submit([each] { drawWork(*each); });
  }
}

void TK_Render::renderAll(bool preloader) {
  usePreloader = preloader;
  if (queries.empty()) {
    dispatchProgress(100, true);
    return;
  }
  if (usePreloader) {
    // Bound to this rasteriser, so that reset() cancels it.
    TK_Tweener::global().addTimeoutFrom(this, 1, [this] { startRun(); });
  } else {
    startRun();
  }
}

void TK_Render::startRun() {
  if (workers_ > 0) {
    startBatch();
  } else {
    renderNextQuery();
  }
}

void TK_Render::startBatch() {
  if (destroyed_) return;
  if (!batch_) batch_ = std::make_unique<Batch>();
  batch_->running = true;
  // Queries added since the run started join it, as they do on the main thread.
  std::vector<Batch::Work*> planned;
  while (!queries.empty()) {
    Batch::Job job;
    job.query = std::move(queries.front());
    queries.pop_front();
    if (auto it = batch_->ahead.find(job.query.get()); it != batch_->ahead.end()) {
      job.works = std::move(it->second);  // on the workers already
      batch_->ahead.erase(it);
    } else if (job.query->sprite && job.query->asset) {
      if (auto work = planQuery(*job.query)) job.works = split(std::move(work));
      for (auto& w : job.works) planned.push_back(w.get());
    }
    batch_->jobs.push_back(std::move(job));
  }
  // The longest first, so that no long drawing starts last; the order of filing stays the queue's.
  std::stable_sort(planned.begin(), planned.end(), [](const Batch::Work* a, const Batch::Work* b) { return a->cost > b->cost; });
  runtime::WorkerPool& workers = pool();
  for (Batch::Work* work : planned) work->ticket = workers.submit([work] { drawWork(*work); });
  if (batch_->next < batch_->jobs.size()) collectBatch();
}

void TK_Render::collectBatch() {
  if (destroyed_ || !batch_ || !batch_->running) return;
  if (!queries.empty()) {
    startBatch();  // plans the newcomers and collects
    return;
  }
  double started = runtime::Clock::millis();
  auto sliceOver = [&] { return usePreloader && runtime::Clock::millis() - started >= MAX_FRAME_TIME; };
  auto nextSlice = [this] { TK_Tweener::global().addTimeoutFrom(this, 1, [this] { collectBatch(); }); };
  while (batch_->next < batch_->jobs.size()) {
    Batch::Job& job = batch_->jobs[batch_->next];
    for (auto& work : job.works) {
      // On the virtual clock the slice never runs out: it waits for the workers, and then (or
      // without the preloader) the main thread draws queued work too.
      bool unbounded = !usePreloader || runtime::Clock::isVirtual();
      while (!pool_->wait(work->ticket,
                          usePreloader ? std::max(1.0, MAX_FRAME_TIME - (runtime::Clock::millis() - started)) : -1.0,
                          unbounded)) {
        if (sliceOver()) {
          nextSlice();
          return;
        }
      }
    }
    TK_RenderQuery& q = *job.query;
    if (q.sprite && q.asset) {
      std::string error;
      bool failed = job.works.empty();
      for (auto& work : job.works) {
        if (error.empty()) error = work->error;
        failed = failed || work->failed;
      }
      std::vector<std::shared_ptr<TK_BmdTexture>> frames;
      if (!failed) {
        if (!error.empty()) runtime::trace("rasteriser: " + error);
        for (auto& work : job.works)
          for (auto& f : work->frames)
            frames.push_back(f.plan ? std::make_shared<TK_BmdTexture>(std::move(f.bitmap), f.rect)
                                    : EMPTY_FRAME()->clone());
      } else {
        if (!job.works.empty()) runtime::trace("rasteriser: " + q.toString() + " is drawn on the main thread: " + error);
        frames = drawOnMainThread(q);
      }
      fileFrames(*q.asset, drawnAsClip(q), std::move(frames));
    }
    q.destroy();
    job.works.clear();
    ++batch_->next;
    ++completed;
    double total = static_cast<double>(batch_->jobs.size());
    double overall = std::floor((completed - 1) / total * 100 + 100 * (1 / total) + 0.5);
    if (batch_->next == batch_->jobs.size() && queries.empty()) {
      reset();
      dispatchProgress(overall, true);  // ends the run: nothing of this object is touched after it
      return;
    }
    auto alive = lifeToken();
    dispatchProgress(overall, false);
    if (!*alive || destroyed_ || !batch_ || !batch_->running) return;
    if (!queries.empty()) {
      startBatch();
      return;
    }
    if (sliceOver()) {
      nextSlice();
      return;
    }
  }
}

void TK_Render::dropBatch() {
  dropPreloads();
  if (pool_) pool_->cancel();  // the jobs' data may go once no worker holds it
  preloads_.reset();
  if (!batch_) return;
  for (auto& job : batch_->jobs) job.query->destroy();
  batch_.reset();
}

void TK_Render::renderNextQuery() {
  if (destroyed_ || queries.empty()) return;
  timer = runtime::Clock::getTimer();
  ++completed;
  query = queries.front();
  queries.pop_front();
  query->addEventListener(TK_RenderEvent::RENDER_PROGRESS, runtime::delegate<&TK_Render::renderProgress>(this));
  std::shared_ptr<TK_RenderQuery> running = query;
  running->render(usePreloader);
  // The run may have ended (and this rasteriser been destroyed) inside render().
}

void TK_Render::renderProgress(runtime::Event& event) {
  auto* e = dynamic_cast<TK_RenderEvent*>(&event);
  if (!e || !query) return;
  double v = e->value;
  double total = static_cast<double>(queries.size()) + completed;
  double overall = std::floor((completed - 1) / total * 100 + v * (1 / total) + 0.5);
  if (v < 100) {
    dispatchProgress(overall, false);
    return;
  }
  std::shared_ptr<TK_RenderQuery> finished = std::move(query);
  stopQuery(finished);
  frameTime += runtime::Clock::getTimer() - timer;
  if (queries.empty()) {
    reset();
    dispatchProgress(overall, true);  // ends the run: nothing of this object is touched after it
    return;
  }
  auto alive = lifeToken();
  dispatchProgress(overall, false);
  if (!*alive || destroyed_) return;
  if (usePreloader && frameTime > MAX_FRAME_TIME) {
    frameTime = 0;
    TK_Tweener::global().addTimeout(1, [this, alive] {
      if (*alive) renderNextQuery();
    });
  } else {
    renderNextQuery();
  }
}

void TK_Render::dispatchProgress(double value, bool endsRun) {
  TK_RenderEvent e(TK_RenderEvent::RENDER_PROGRESS, value);
  e.endsRun = endsRun;
  dispatchEvent(e);
}

void TK_Render::stopQuery(const std::shared_ptr<TK_RenderQuery>& q) {
  q->removeEventListener(TK_RenderEvent::RENDER_PROGRESS, runtime::delegate<&TK_Render::renderProgress>(this));
  q->destroy();
}

void TK_Render::reset() {
  dropBatch();
  for (auto& q : queries) stopQuery(q);
  queries.clear();
  TK_Tweener::global().remove(this);
  completed = 0;
}

void TK_Render::destroy() {
  reset();
  if (query) {
    std::shared_ptr<TK_RenderQuery> running = std::move(query);
    stopQuery(running);
  }
  pool_.reset();
  destroyed_ = true;
}

std::shared_ptr<TK_BmdTexture> TK_Render::getFrame(const std::shared_ptr<runtime::DisplayObject>& sprite,
                                                   const TK_Asset& asset) {
  TK_Sprite& box = container();
  box.removeAll();
  box.addChild(sprite);
  bool withStrokes = asset.alpha && !asset.quality;
  runtime::Rectangle rect = withStrokes ? sprite->getBounds(&box) : sprite->getRect(&box);
  if (!(rect.width > 0) || !(rect.height > 0)) return EMPTY_FRAME()->clone();
  TK_Math::roundRect(rect);
  if (asset.padding > 0) TK_Math::resizeRect(rect, asset.padding, asset.padding);
  auto bitmap = std::make_shared<runtime::BitmapData>(runtime::toInt32(rect.width), runtime::toInt32(rect.height),
                                                      asset.alpha, asset.alpha ? 0u : 0xFF000000u);
  runtime::Matrix shift = runtime::Matrix::translation(-rect.x, -rect.y);
  bitmap->draw(box, &shift, nullptr, true, asset.quality.value_or("high"));
  return std::make_shared<TK_BmdTexture>(std::move(bitmap), rect);
}

std::shared_ptr<runtime::BitmapData> TK_Render::quickRender(const std::shared_ptr<runtime::DisplayObject>& sprite,
                                                            bool alpha, bool smoothing, bool autoReplace,
                                                            const runtime::Rectangle* given) {
  runtime::DisplayObjectContainer* parent = sprite->parent();
  if (autoReplace && !parent) throw runtime::ArgumentError("quickRender: a sprite to replace must have a parent.");
  runtime::Rectangle rect = given ? *given : sprite->getBounds(sprite.get());
  TK_Math::roundRect(rect);
  int width = std::max(1, runtime::toInt32(rect.width)), height = std::max(1, runtime::toInt32(rect.height));
  auto bitmap = std::make_shared<runtime::BitmapData>(width, height, alpha, 0);
  runtime::Matrix shift = runtime::Matrix::translation(-rect.x, -rect.y);
  const runtime::Stage* stage = TK_GlobalConstants::STAGE;
  bitmap->draw(*sprite, &shift, nullptr, smoothing, stage ? stage->quality() : "high");
  if (autoReplace) {
    int index = parent->getChildIndex(sprite.get());
    auto shape = std::make_shared<runtime::Shape>();
    shape->setX(sprite->x());
    shape->setY(sprite->y());
    runtime::Matrix fill = runtime::Matrix::translation(rect.x, rect.y);
    shape->graphics().beginBitmapFill(bitmap, &fill, false, smoothing);
    shape->graphics().drawRect(rect.x, rect.y, rect.width, rect.height);
    shape->graphics().endFill();
    parent->removeChild(sprite.get());
    parent->addChildAt(shape, index);
  }
  return bitmap;
}

}  // namespace tavik
