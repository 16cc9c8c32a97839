/*
 * Makes an asset for a clip, hands both to the rasteriser and stores the asset straight away, so
 * it can be looked up before its frames are drawn. load() runs the queued work, and the
 * rasteriser's progress reports come back through onRenderProgress(), which passes them on to this
 * object's own listeners. The listening_ flag keeps that subscription single across construction,
 * reset() and destroy().
 */
#include "tavik/platform/render/TK_AssetLoader.h"

#include "runtime/Errors.h"
#include "runtime/Log.h"
#include "runtime/VectorClip.h"
#include "tavik/platform/constatns/TK_SpriteType.h"
#include "tavik/platform/render/TK_RenderEvent.h"
#include "tavik/platform/textures/TK_BmdAssets.h"

namespace tavik {

TK_AssetLoader::TK_AssetLoader() : render(std::make_unique<TK_Render>()) { listen(); }

TK_AssetLoader::~TK_AssetLoader() = default;

// Does nothing while subscribed, so one report is not handled twice; once destroy() has cleared
// the flag, reset() subscribes again.
void TK_AssetLoader::listen() {
  if (listening_) return;
  listening_ = true;
  render->addEventListener(TK_RenderEvent::RENDER_PROGRESS, runtime::delegate<&TK_AssetLoader::onRenderProgress>(this));
}

void TK_AssetLoader::renderFromArray(const std::vector<const runtime::ClassInfo*>& sprites, bool alpha,
                                     const std::optional<std::string>& quality) {
  // All symbols are announced first, so parsing can run ahead of the loop below, which then waits
  // for one symbol at a time.
  std::vector<std::string> symbols;
  for (const runtime::ClassInfo* cls : sprites)
    if (cls && cls->artSymbol) symbols.push_back(cls->qualifiedName);
  render->preloadSymbols(symbols);
  for (const runtime::ClassInfo* cls : sprites) {
    if (!cls) continue;
    // Caught per class, so one broken picture does not stop the rest; an exception of another type
    // still ends the loop.
    try {
      renderFromClass(*cls, alpha, quality);
    } catch (const runtime::Error& e) {
      runtime::trace(std::string("asset loader: ") + e.what() + "; left out");
    }
  }
}

std::shared_ptr<TK_Asset> TK_AssetLoader::renderFromClass(const runtime::ClassInfo& spriteClass, bool alpha,
                                                          const std::optional<std::string>& quality) {
  // The symbol may still be parsing after preloadSymbols(), so this waits for it before the
  // factory builds an instance.
  if (spriteClass.artSymbol) render->awaitSymbol(spriteClass.qualifiedName);
  const auto* factory = spriteClass.factoryAs<runtime::DisplayObjectFactory>();
  std::shared_ptr<runtime::DisplayObject> clip = factory && *factory ? (*factory)() : nullptr;
  if (!clip) throw runtime::Error(TK_BmdAssets::CLASS_ERROR + spriteClass.qualifiedName);
  // A clip made here is held by nothing else: the workers may draw it right away.
  return queue(std::move(clip), spriteClass.qualifiedName, alpha, quality, true);
}

std::shared_ptr<TK_Asset> TK_AssetLoader::renderFromMovieClip(std::shared_ptr<runtime::DisplayObject> clip,
                                                              const std::string& name, bool alpha,
                                                              const std::optional<std::string>& quality) {
  // The caller may still hold and change this clip, so onlyHolder is false.
  return queue(std::move(clip), name, alpha, quality, false);
}

std::shared_ptr<TK_Asset> TK_AssetLoader::queue(std::shared_ptr<runtime::DisplayObject> clip, const std::string& name,
                                                bool alpha, const std::optional<std::string>& quality,
                                                bool onlyHolder) {
  auto* vector = dynamic_cast<runtime::VectorClip*>(clip.get());
  const char* type = vector && vector->totalFrames() > 1 ? TK_SpriteType::BITMAP_CLIP : TK_SpriteType::BITMAP_SPRITE;
  // An empty name needs a non-null clip. Type and name are read before the next line moves the
  // clip away.
  auto asset = std::make_shared<TK_Asset>(name.empty() ? clip->name() : name, type, alpha, quality);
  render->addQuery(std::move(clip), asset, onlyHolder);
  TK_BmdAssets::addAsset(asset);
  return asset;
}

void TK_AssetLoader::parseAsset(std::shared_ptr<runtime::DisplayObject> clip, const std::shared_ptr<TK_Asset>& asset,
                                const std::optional<std::string>& quality) {
  asset->quality = quality;
  render->addQuery(std::move(clip), asset);
}

void TK_AssetLoader::load(bool usePreloader) { render->renderAll(usePreloader); }

void TK_AssetLoader::reset() {
  render->reset();
  listen();
}

void TK_AssetLoader::destroy() {
  if (listening_) {
    listening_ = false;
    render->removeEventListener(TK_RenderEvent::RENDER_PROGRESS,
                                runtime::delegate<&TK_AssetLoader::onRenderProgress>(this));
  }
  render->destroy();
}

void TK_AssetLoader::onRenderProgress(runtime::Event& event) {
  auto* report = dynamic_cast<TK_RenderEvent*>(&event);
  if (!report) return;
  // Copied before the dispatch, because a listener may delete this loader together with its
  // rasteriser. The token is held locally, so it can still be read then, and no member is touched
  // once it says the loader is gone.
  bool endsRun = report->endsRun;
  auto alive = lifeToken();
  TK_RenderEvent copy(TK_RenderEvent::RENDER_PROGRESS, report->value);
  dispatchEvent(copy);
  // Nothing to collect here: frames and clips are freed as their last holder lets go.
  if (!endsRun || !*alive) return;
  TK_RenderEvent complete(TK_RenderEvent::RENDER_COMPLETE);
  dispatchEvent(complete);
}

}  // namespace tavik
