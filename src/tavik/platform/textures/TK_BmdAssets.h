#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "runtime/ClassRegistry.h"
#include "tavik/platform/textures/TK_Asset.h"

namespace tavik {

// The store of rasterised assets, keyed by the qualified class name of their library class (or
// a name given by the caller). Filled at start-up by the rasteriser, never emptied; a later
// asset of a name replaces the earlier entry. Also resolves class names in the application's
// class domain (the runtime's class registry, art symbols included). Main thread only.
class TK_BmdAssets {
 public:
  static constexpr const char* NAME_ERROR = "Невозможно найти объект с именем ";
  static constexpr const char* CLASS_ERROR = "Невозможно найти класс с именем ";

  // The class of that qualified name; runtime::Error CLASS_ERROR + name when there is none.
  static const runtime::ClassInfo& getDefinition(std::string_view name);
  static void addAsset(const std::shared_ptr<TK_Asset>& data);
  // runtime::Error NAME_ERROR + name for a name not in the store.
  static const std::shared_ptr<TK_Asset>& getAssetByName(std::string_view name);
  static const std::shared_ptr<TK_Asset>& getAssetByClass(const runtime::ClassInfo& cls);
  // The asset's own frame list (shared, not copied). NAME_ERROR for a name not in the store;
  // for a destroyed asset runtime::Error "Ошибка при загрузке текстур для "name"".
  static const std::shared_ptr<BmdFrames>& getTexturesByName(std::string_view name);
  static const std::shared_ptr<BmdFrames>& getTexturesByClass(const runtime::ClassInfo& cls);
  // The first frame; null while the asset has no frame yet. Errors as getTexturesByName.
  static std::shared_ptr<TK_BmdTexture> getTextureByName(std::string_view name);
  // Always null (kept for callers of the GPU tables' interface).
  static std::shared_ptr<TK_BmdTexture> getTextureByClass(const runtime::ClassInfo& cls);

  // "Ошибка при загрузке текстур для " followed by the name in double quotes.
  [[noreturn]] static void texturesError(std::string_view name);

  // engine-internal
  static std::unordered_map<std::string, std::shared_ptr<TK_Asset>>& content();
};

}  // namespace tavik
