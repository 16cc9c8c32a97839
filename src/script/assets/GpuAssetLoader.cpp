/*
 * Builds the game's picture atlas in stages and uploads it page by page. The constructor measures
 * the pictures and starts the drawing on worker threads; repeated step() calls then finish the
 * drawing, queue the colour filter, wait for it and upload the pages. The stage is not stored as
 * such but read from filters_ and nextPage_. load() runs the same path in a single blocking step.
 */
#include "script/assets/GpuAssetLoader.h"

#include <algorithm>
#include <set>
#include <string_view>

#include "runtime/Errors.h"
#include "runtime/Log.h"
#include "runtime/WorkerPool.h"
#include "runtime/gpu/GpuStage.h"
#include "script/Settings.h"
#include "script/assets/Assets.h"
#include "tavik/platform/textures/TK_BmdAssets.h"
#include "tavik/platform/textures/TK_DynamicAtlas.h"
#include "tavik/platform/textures/TK_DynamicAtlasData.h"
#include "tavik/platform/textures/TK_GpuAssets.h"

namespace script {

GpuAssetLoader::GpuAssetLoader() {
  // Each picture with the bitmap path's measure: the opaque lists without strokes, the others with.
  std::vector<std::pair<std::string_view, bool>> names;
  auto append = [&names](const auto& list, bool transparent) {
    for (std::string_view name : list) names.emplace_back(name, transparent);
  };
  append(Assets::BMD_ASSETS, true);
  append(Assets::gpuGameAssets(), true);
  append(Assets::MENU_ASSETS, true);
  append(Assets::GUI_ASSETS, true);
  append(Assets::BACKGROUNDS, false);
  append(Assets::NO_BORDER_ASSETS, false);

  // defaultThreads can give 0 on a single core, but the atlas is drawn on this pool, so it gets at
  // least one thread.
  workers_ = std::make_unique<runtime::WorkerPool>(std::max(1u, runtime::WorkerPool::defaultThreads(8)));
  atlas_ = std::make_unique<tavik::TK_DynamicAtlas>(ATLAS_NAME, TEXTURE_TYPE);
  std::set<std::string_view> loaded;
  for (auto [name, transparent] : names) {
    // The first listing of a name decides its transparent flag; later ones are skipped. Names
    // enter the set before the lookup, so a missing picture is also reported just once.
    if (!loaded.insert(name).second) continue;
    try {
      atlas_->loadFromClassAsBitmap(tavik::TK_BmdAssets::getDefinition(name), transparent);
    } catch (const runtime::Error&) {
      missing_.emplace_back(name);
      runtime::trace("GpuAssetLoader: the art library has no picture \"" + std::string(name) + "\"; left out");
    }
  }
  atlas_->startRenderingOn(*workers_);
}

GpuAssetLoader::~GpuAssetLoader() = default;

bool GpuAssetLoader::step(bool finish) {
  // A frame's share of the main thread's work while the launch screen stays.
  constexpr double kBudgetMs = 6;
  // Both still at their start means the filter jobs aren't queued yet. Once they are, filters_
  // holds their ids and this block is passed over, so the colours aren't applied twice.
  if (nextPage_ == 0 && filters_.empty()) {
    if (!atlas_->continueRendering(finish ? -1 : kBudgetMs)) return false;
    filters_ = atlas_->queueColorFilter(Settings::BRIGHTNESS, Settings::CONTRAST, Settings::SATURATION, 0, *workers_);
    if (!finish) return false;
  }
  // No page is uploaded before all filter jobs are done, or it could reach the GPU without its
  // final colours. Without `finish`, the first unfinished job ends this frame's step.
  for (std::size_t t : filters_) {
    if (workers_->done(t)) continue;
    if (!finish) return false;
    workers_->wait(t, -1, true);
  }
  // A page a frame: each upload takes a few ms, and so does its way to the window's renderer.
  runtime::GpuStage* layer = runtime::GpuStage::current();
  // With three pages and no `finish`, one step queues the filter, three upload a page each and a
  // fifth can return true, as even the last upload returns false.
  while (nextPage_ < atlas_->data.size()) {
    tavik::TK_GpuAssets::createDynamicAtlasPage(*atlas_, nextPage_);
    if (layer) layer->uploadAhead(atlas_->data[nextPage_]->texture);
    ++nextPage_;
    if (!finish) return false;
  }
  // With `finish` the answer is true at once; otherwise a running layer must first have worked off
  // the uploads handed to it.
  return finish || !layer || !layer->uploadsAhead();
}

double GpuAssetLoader::progress() const {
  const double pages = static_cast<double>(std::max<std::size_t>(1, atlas_->data.size()));
  // Drawing fills the first 0.9 and uploading the last 0.1: half drawn gives 0.45, and one page of
  // four uploaded gives 0.9 + 0.1 / 4 = 0.925. The value stands still while the filter jobs run.
  return nextPage_ > 0 ? 0.9 + 0.1 * static_cast<double>(nextPage_) / pages : 0.9 * atlas_->renderedFraction();
}

std::vector<std::string> GpuAssetLoader::load() {
  GpuAssetLoader loader;
  loader.step(true);
  // The list is copied into the result before the local loader, with its atlas and threads, is
  // destroyed.
  return loader.missing();
}

}  // namespace script
