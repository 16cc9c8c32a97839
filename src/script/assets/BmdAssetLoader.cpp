/*
 * Starts the whole start-up rendering from the constructor: it sets up the rasteriser, turns the
 * name lists into class records, queues them in batches and calls load(). Names without a record
 * drop out in classes(), before anything is queued. Completion comes back as an event that sets
 * the flag behind complete().
 */
#include "script/assets/BmdAssetLoader.h"

#include "runtime/Errors.h"
#include "runtime/Log.h"
#include "runtime/WorkerPool.h"
#include "script/Settings.h"
#include "script/assets/Animations.h"
#include "script/assets/Assets.h"
#include "tavik/platform/render/TK_RenderEvent.h"
#include "tavik/platform/textures/TK_BmdAssets.h"

namespace script {

unsigned BmdAssetLoader::defaultWorkers() { return runtime::WorkerPool::defaultThreads(8); }

BmdAssetLoader::BmdAssetLoader(unsigned workers) {
  // Listening starts before load(), since the completion event can go out inside this constructor;
  // a later listener would miss it and complete() would stay false.
  addEventListener(tavik::TK_RenderEvent::RENDER_COMPLETE, runtime::delegate<&BmdAssetLoader::onComplete>(this));
  Animations::init();
  // The filter and the worker count are set before any picture is queued, so they hold for all the
  // batches.
  render->setColorFilter(Settings::BRIGHTNESS, Settings::CONTRAST, Settings::SATURATION);
  render->setWorkers(workers);
  auto transparent = classes(Assets::BMD_ASSETS);
  auto game = classes(Assets::GAME_ASSETS);
  transparent.insert(transparent.end(), game.begin(), game.end());
  auto menu = classes(Assets::MENU_ASSETS);
  auto gui = classes(Assets::GUI_ASSETS);
  auto backgrounds = classes(Assets::BACKGROUNDS);
  auto noBorder = classes(Assets::NO_BORDER_ASSETS);
  // Every symbol parsed at once on the workers, before the clips are made.
  std::vector<std::string> symbols;
  // The names come from the resolved records, so a picture already found missing isn't asked for
  // again here.
  for (const auto* list : {&transparent, &menu, &gui, &backgrounds, &noBorder})
    for (const runtime::ClassInfo* cls : *list) symbols.push_back(cls->qualifiedName);
  render->preloadSymbols(symbols);
  renderFromArray(transparent, true);
  renderFromArray(menu, true);
  renderFromArray(gui, true);
  renderFromArray(backgrounds, false);
  renderFromArray(noBorder, false);
  load();
}

BmdAssetLoader::~BmdAssetLoader() = default;

template <std::size_t N>
std::vector<const runtime::ClassInfo*> BmdAssetLoader::classes(const std::array<std::string_view, N>& names) {
  std::vector<const runtime::ClassInfo*> out;
  for (std::string_view name : names) {
    try {
      out.push_back(&tavik::TK_BmdAssets::getDefinition(name));
    } catch (const runtime::Error&) {
      // A missing name that comes up twice, in one list or in two, fails to insert the second
      // time, so it gets one trace and one entry in missing_.
      if (!reported_.insert(std::string(name)).second) continue;
      missing_.emplace_back(name);
      runtime::trace("BmdAssetLoader: the art library has no picture \"" + std::string(name) + "\"; left out");
    }
  }
  return out;
}

void BmdAssetLoader::onComplete(runtime::Event&) { complete_ = true; }

}  // namespace script
