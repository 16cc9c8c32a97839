/*
 * Gives the menus a usable picture class for a name even when its art is absent, and takes apart
 * the view trees built from such pictures. A lookup goes through the class registry, then through
 * the GPU textures or the bitmap store according to the render path. Disposal walks a container's
 * children and decides by each child's class whether to dispose it or merely detach it.
 */
#include "script/menu/components/MenuArt.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "runtime/BitmapData.h"
#include "runtime/Log.h"
#include "tavik/platform/constatns/TK_SpriteType.h"
#include "tavik/platform/display/views/TK_ClipView.h"
#include "tavik/platform/display/views/TK_SpriteView.h"
#include "tavik/platform/display/views/TK_TavikClip.h"
#include "tavik/platform/display/views/TK_ViewContainer.h"
#include "tavik/platform/textures/TK_Asset.h"
#include "tavik/platform/textures/TK_BmdAssets.h"
#include "tavik/platform/textures/TK_GpuAssets.h"

namespace script {

const runtime::ClassInfo& MenuArt::picture(std::string_view name, std::uint32_t frames) {
  auto& registry = runtime::ClassRegistry::instance();
  const runtime::ClassInfo* cls = registry.findQualified(name);
  // The GPU path finds its textures by name: a missing picture shows nothing, but a clip needs at
  // least one texture per frame, so a missing one gets empty ones.
  if (tavik::TK_View::gpuMode && cls) {
    // Single pictures skip this check, since only clips need a texture for each frame.
    if (frames > 1 && tavik::TK_GpuAssets::getTexturesByName("", std::string(name)).empty()) {
      runtime::trace("Menus: no textures for the clip \"" + std::string(name) + "\"; empty ones stand in");
      for (std::uint32_t i = 1; i <= frames; ++i) {
        std::string frame = std::to_string(i);
        // Frame names count from 1 and are padded to four digits, so frame 2 of "GreenButtonTop"
        // becomes "GreenButtonTop0002". The min keeps the unsigned subtraction from wrapping for
        // numbers longer than four digits.
        tavik::TK_GpuAssets::createTexture(std::string(name) + std::string(4 - std::min<std::size_t>(4, frame.size()), '0') + frame,
                                           std::make_shared<runtime::BitmapData>(1, 1, true, 0u));
      }
    }
    return *cls;
  }
  auto& store = tavik::TK_BmdAssets::content();
  auto it = store.find(std::string(name));
  // A registered class is not enough on the bitmap path: its asset must also hold at least one
  // frame.
  if (cls && it != store.end() && it->second->frames && !it->second->frames->empty()) return *cls;

  runtime::trace("Menus: no picture \"" + std::string(name) + "\" was rendered; an empty one stands in");
  // Only a name unknown to the registry gets a new entry; a class found above is kept.
  if (!cls) cls = &registry.add({std::string(name), runtime::ClassRegistry::shortNameOf(name), "", {}, true});
  if (frames < 1) frames = 1;
  auto asset = std::make_shared<tavik::TK_Asset>(
      std::string(name), frames > 1 ? tavik::TK_SpriteType::BITMAP_CLIP : tavik::TK_SpriteType::BITMAP_SPRITE);
  for (std::uint32_t i = 0; i < frames; ++i)
    asset->frames->push_back(std::make_shared<tavik::TK_BmdTexture>(
        std::make_shared<runtime::BitmapData>(1, 1, true, 0u), runtime::Rectangle{0, 0, 1, 1}));
  tavik::TK_BmdAssets::addAsset(asset);
  return *cls;
}

void MenuArt::disposeChildren(tavik::TK_ViewContainer* container) {
  // A copy of the list, because the loop removes children from the container while it runs.
  std::vector<tavik::TK_View*> children = container->children();
  for (tavik::TK_View* child : children) {
    if (child->isNotExtended<tavik::TK_ViewContainer>()) {
      auto* plain = static_cast<tavik::TK_ViewContainer*>(child);
      // Contents go first, so a nested view of another class is detached before its container is
      // disposed.
      disposeChildren(plain);
      plain->dispose();
    } else if (child->isNotExtended<tavik::TK_SpriteView>() || child->isNotExtended<tavik::TK_ClipView>() ||
               child->isNotExtended<tavik::TK_TavikClip>()) {
      child->dispose();
    } else if (child->parent() == container) {
      container->removeView(child);
    }
  }
}

}  // namespace script
