#include "script/assets/GpuAssetLoader.h"

#include <set>
#include <string_view>

#include "runtime/Errors.h"
#include "runtime/Log.h"
#include "script/Settings.h"
#include "script/assets/Assets.h"
#include "tavik/platform/textures/TK_BmdAssets.h"
#include "tavik/platform/textures/TK_DynamicAtlas.h"
#include "tavik/platform/textures/TK_GpuAssets.h"

namespace script {

std::vector<std::string> GpuAssetLoader::load() {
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

  tavik::TK_DynamicAtlas atlas(ATLAS_NAME, TEXTURE_TYPE);
  std::vector<std::string> missing;
  std::set<std::string_view> loaded;
  for (auto [name, transparent] : names) {
    if (!loaded.insert(name).second) continue;
    try {
      atlas.loadFromClassAsBitmap(tavik::TK_BmdAssets::getDefinition(name), transparent);
    } catch (const runtime::Error&) {
      missing.emplace_back(name);
      runtime::trace("GpuAssetLoader: the art library has no picture \"" + std::string(name) + "\"; left out");
    }
  }
  atlas.startRendering(true);
  atlas.setColorFilter(Settings::BRIGHTNESS, Settings::CONTRAST, Settings::SATURATION);
  tavik::TK_GpuAssets::createDynamicAtlas(atlas);
  return missing;
}

}  // namespace script
