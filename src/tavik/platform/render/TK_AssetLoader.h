#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/ClassRegistry.h"
#include "runtime/DisplayObject.h"
#include "runtime/EventDispatcher.h"
#include "tavik/platform/render/TK_Render.h"
#include "tavik/platform/textures/TK_Asset.h"

namespace tavik {

// Turns library classes or clip instances into queued assets, files them in the asset store
// (TK_BmdAssets) at once, and runs its rasteriser. Dispatches a copy of every "renderProgress"
// report (0..100) and, after the report that ends the run, "renderComplete" once; it touches
// nothing of its own after that, so a "renderComplete" listener may destroy or delete it.
class TK_AssetLoader : public runtime::EventDispatcher {
 public:
  TK_AssetLoader();
  ~TK_AssetLoader() override;

  // renderFromClass for each class, in order; a class whose picture cannot be made (a missing or
  // broken art file) is named in a trace and left out. With workers, the classes' art symbols
  // are parsed on them, and each picture drawn on them from when it is queued.
  void renderFromArray(const std::vector<const runtime::ClassInfo*>& sprites, bool alpha,
                       const std::optional<std::string>& quality = std::nullopt);
  // An instance of the class (an art symbol) queued under the class's qualified name.
  // runtime::Error "Невозможно найти класс с именем " + name for a class that makes no display object.
  std::shared_ptr<TK_Asset> renderFromClass(const runtime::ClassInfo& spriteClass, bool alpha,
                                            const std::optional<std::string>& quality = std::nullopt);
  // Queues the clip as a new asset ("bitmapClip" for more than one frame, else "bitmapSprite")
  // named `name` (empty: the clip's own name) and stores it, replacing an asset of that name.
  std::shared_ptr<TK_Asset> renderFromMovieClip(std::shared_ptr<runtime::DisplayObject> clip,
                                                const std::string& name = "", bool alpha = true,
                                                const std::optional<std::string>& quality = std::nullopt);
  // Redraws the clip into an existing asset (frames replaced in place, old bitmaps freed); the
  // asset keeps its name, type and alpha and is not stored again.
  void parseAsset(std::shared_ptr<runtime::DisplayObject> clip, const std::shared_ptr<TK_Asset>& asset,
                  const std::optional<std::string>& quality = std::nullopt);
  void load(bool usePreloader = true);
  // Resets the rasteriser and listens to it again.
  void reset();
  // Stops listening and destroys the rasteriser; the stored assets stay.
  void destroy();

 protected:
  std::unique_ptr<TK_Render> render;

 private:
  std::shared_ptr<TK_Asset> queue(std::shared_ptr<runtime::DisplayObject> clip, const std::string& name, bool alpha,
                                  const std::optional<std::string>& quality, bool onlyHolder);
  void onRenderProgress(runtime::Event& event);
  void listen();
  bool listening_ = false;
};

}  // namespace tavik
