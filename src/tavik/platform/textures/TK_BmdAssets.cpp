/*
 * Keeps rasterised assets in one table and answers lookups in layers: a class is turned into its
 * qualified name, and textures are reached through the asset, so an unknown name fails in
 * getAssetByName.
 */
#include "tavik/platform/textures/TK_BmdAssets.h"

#include "runtime/Errors.h"

namespace tavik {

std::unordered_map<std::string, std::shared_ptr<TK_Asset>>& TK_BmdAssets::content() {
  // Allocated at first use and never deleted, so the table stays usable while other statics are
  // destroyed at exit.
  static auto* table = new std::unordered_map<std::string, std::shared_ptr<TK_Asset>>();
  return *table;
}

const runtime::ClassInfo& TK_BmdAssets::getDefinition(std::string_view name) {
  const runtime::ClassInfo* info = runtime::ClassRegistry::instance().findQualified(name);
  if (!info) throw runtime::Error(CLASS_ERROR + std::string(name));
  return *info;
}

void TK_BmdAssets::addAsset(const std::shared_ptr<TK_Asset>& data) {
  // The key is copied now: destroying the asset later clears its name but leaves the entry under
  // the old key.
  if (data) content()[data->name] = data;
}

const std::shared_ptr<TK_Asset>& TK_BmdAssets::getAssetByName(std::string_view name) {
  auto& table = content();
  auto it = table.find(std::string(name));
  if (it == table.end()) throw runtime::Error(NAME_ERROR + std::string(name));
  return it->second;
}

const std::shared_ptr<TK_Asset>& TK_BmdAssets::getAssetByClass(const runtime::ClassInfo& cls) {
  return getAssetByName(cls.qualifiedName);
}

void TK_BmdAssets::texturesError(std::string_view name) {
  throw runtime::Error("Ошибка при загрузке текстур для \"" + std::string(name) + "\"");
}

const std::shared_ptr<BmdFrames>& TK_BmdAssets::getTexturesByName(std::string_view name) {
  const auto& asset = getAssetByName(name);
  // Only a destroyed asset has no list; one not drawn yet has an empty list and passes.
  if (!asset->frames) texturesError(name);
  return asset->frames;
}

const std::shared_ptr<BmdFrames>& TK_BmdAssets::getTexturesByClass(const runtime::ClassInfo& cls) {
  return getTexturesByName(cls.qualifiedName);
}

std::shared_ptr<TK_BmdTexture> TK_BmdAssets::getTextureByName(std::string_view name) {
  const auto& frames = getTexturesByName(name);
  return frames->empty() ? nullptr : frames->front();
}

std::shared_ptr<TK_BmdTexture> TK_BmdAssets::getTextureByClass(const runtime::ClassInfo&) { return nullptr; }

}  // namespace tavik
