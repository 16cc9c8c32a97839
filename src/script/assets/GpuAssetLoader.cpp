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
  std::vector<std::string_view> names;
  auto append = [&names](const auto& list) { names.insert(names.end(), list.begin(), list.end()); };
  append(Assets::BMD_ASSETS);
  append(Assets::gpuGameAssets());
  append(Assets::MENU_ASSETS);
  append(Assets::GUI_ASSETS);
  append(Assets::BACKGROUNDS);
  append(Assets::NO_BORDER_ASSETS);

  tavik::TK_DynamicAtlas atlas(ATLAS_NAME, TEXTURE_TYPE);
  std::vector<std::string> missing;
  std::set<std::string_view> loaded;
  for (std::string_view name : names) {
    if (!loaded.insert(name).second) continue;
    const runtime::ClassInfo* cls = nullptr;
    try {
      cls = &tavik::TK_BmdAssets::getDefinition(name);
    } catch (const runtime::Error&) {
      missing.emplace_back(name);
      runtime::trace("GpuAssetLoader: the art library has no picture \"" + std::string(name) + "\"; left out");
      continue;
    }
    atlas.loadFromClass(*cls);
  }
  atlas.startRendering(true);
  atlas.setColorFilter(Settings::BRIGHTNESS, Settings::CONTRAST, Settings::SATURATION);
  tavik::TK_GpuAssets::createDynamicAtlas(atlas);
  return missing;
}

}  // namespace script
