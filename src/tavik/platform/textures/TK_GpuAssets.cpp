/*
 * Keeps two process-wide tables, one of textures and one of atlases, and fills them by uploading
 * bitmaps. createAtlas() files the atlas and also spreads its entries into the texture table, so
 * lookups by name find atlas frames and single textures alike. Runtime atlases go through
 * createAtlas() once per page; after that only pixels are uploaded, into the texture the page
 * already holds.
 */
#include "tavik/platform/textures/TK_GpuAssets.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>

#include "runtime/BitmapData.h"
#include "runtime/gpu/GpuTexture.h"
#include "runtime/gpu/GpuTextureAtlas.h"
#include "tavik/platform/textures/TK_DynamicAtlas.h"
#include "tavik/platform/utils/global/getClassName.h"

namespace tavik {
namespace {

// Case-blind order; names that differ only in case keep a fixed (case-sensitive) order.
bool byNameIgnoringCase(const std::string& a, const std::string& b) {
  // Taking an unsigned char matters: std::tolower is undefined for negative values, which a plain
  // char can hold for bytes above 127.
  auto lower = [](unsigned char c) { return static_cast<char>(std::tolower(c)); };
  bool less = std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                           [&](char x, char y) { return lower(x) < lower(y); });
  bool greater = std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(),
                                              [&](char x, char y) { return lower(x) < lower(y); });
  // When neither name is less without case, the plain comparison decides: "Hero" comes before
  // "hero" because capitals have lower codes. Without it their order would follow the hash table's
  // iteration order.
  return less || (!greater && a < b);
}

}  // namespace

std::unordered_map<std::string, std::shared_ptr<runtime::GpuTexture>>& TK_GpuAssets::textures() {
  // Allocated once and never deleted, so the table is not destroyed during static destruction at
  // exit and its textures are not released there.
  static auto* table = new std::unordered_map<std::string, std::shared_ptr<runtime::GpuTexture>>();
  return *table;
}

std::unordered_map<std::string, std::shared_ptr<runtime::GpuTextureAtlas>>& TK_GpuAssets::atlases() {
  static auto* table = new std::unordered_map<std::string, std::shared_ptr<runtime::GpuTextureAtlas>>();
  return *table;
}

std::shared_ptr<runtime::GpuTexture> TK_GpuAssets::getTextureByName(const std::string& name) {
  auto it = textures().find(name);
  return it == textures().end() ? nullptr : it->second;
}

std::shared_ptr<runtime::GpuTexture> TK_GpuAssets::getTextureByClass(const runtime::ClassInfo& cls) {
  return getTextureByName(getClassName(cls));
}

std::shared_ptr<runtime::GpuTextureAtlas> TK_GpuAssets::getTextureAtlas(const std::string& name) {
  auto it = atlases().find(name);
  return it == atlases().end() ? nullptr : it->second;
}

GpuFrames TK_GpuAssets::getTexturesByName(const std::string& atlasName, const std::string& prefix) {
  if (!atlasName.empty()) {
    // An unknown atlas name falls through to the global table, whereas a known atlas with no
    // matching texture returns its own result.
    if (auto atlas = getTextureAtlas(atlasName)) return atlas->getTextures(prefix);
  }
  std::vector<std::string> names;
  for (const auto& [name, texture] : textures())
    if (name.starts_with(prefix)) names.push_back(name);
  std::sort(names.begin(), names.end(), byNameIgnoringCase);
  GpuFrames out;
  out.reserve(names.size());
  for (const std::string& name : names) out.push_back(textures()[name]);
  return out;
}

GpuFrames TK_GpuAssets::getTexturesByClass(const std::string& atlasName, const runtime::ClassInfo& cls) {
  return getTexturesByName(atlasName, getClassName(cls));
}

GpuFrames TK_GpuAssets::getClipTexturesByClass(const runtime::ClassInfo& cls) {
  const std::string base = getClassName(cls);
  // An exact match wins outright, so indexed frames under the same base name are not looked at.
  if (auto single = getTextureByName(base)) return {single};
  std::vector<std::string> names;
  for (const auto& [name, texture] : textures()) {
    if (name.size() <= base.size() || !name.starts_with(base)) continue;
    if (std::all_of(name.begin() + static_cast<std::ptrdiff_t>(base.size()), name.end(),
                    [](unsigned char c) { return std::isdigit(c) != 0; }))
      names.push_back(name);
  }
  // Plain order works only for indices of equal width: "Hero09" sorts before "Hero10", but
  // "Hero10" would sort before "Hero9".
  std::sort(names.begin(), names.end());  // indices of one width: in frame order
  GpuFrames out;
  out.reserve(names.size());
  for (const std::string& name : names) out.push_back(textures()[name]);
  return out;
}

void TK_GpuAssets::createTexture(const std::string& name, const std::shared_ptr<runtime::BitmapData>& bitmapData,
                                 double scale) {
  std::shared_ptr<runtime::GpuTexture> texture = runtime::GpuTexture::fromBitmapData(*bitmapData, scale);
  texture->setName(name);
  textures()[name] = std::move(texture);
  // The pixels are released only after the upload, so the caller's bitmap cannot be used again.
  bitmapData->dispose();
}

std::shared_ptr<runtime::GpuTextureAtlas> TK_GpuAssets::createAtlas(
    const std::string& name, const std::shared_ptr<runtime::BitmapData>& bitmapData, const pugi::xml_node& xml,
    double scale) {
  std::shared_ptr<runtime::GpuTexture> texture = runtime::GpuTexture::fromBitmapData(*bitmapData, scale);
  texture->setName(name);
  // Built before either table is touched, so an exception raised here leaves both as they were and
  // the bitmap undisposed.
  auto atlas = std::make_shared<runtime::GpuTextureAtlas>(texture, xml);
  atlases()[name] = atlas;
  for (const std::string& entry : atlas->getNames()) textures()[entry] = atlas->getTexture(entry);
  bitmapData->dispose();
  return atlas;
}

void TK_GpuAssets::createDynamicAtlas(TK_DynamicAtlas& dynamicAtlas) {
  for (std::size_t i = 0; i < dynamicAtlas.data.size(); ++i) createDynamicAtlasPage(dynamicAtlas, i);
}

void TK_GpuAssets::createDynamicAtlasPage(TK_DynamicAtlas& dynamicAtlas, std::size_t index) {
  if (index >= dynamicAtlas.data.size()) return;
  TK_DynamicAtlasData* page = dynamicAtlas.data[index].get();
  if (!page->texture) {
    // On the first call the page needs its bitmap and a complete description, since the atlas
    // entries are read from it now. createAtlas() disposes the bitmap, so a later upload needs a
    // fresh one from initBitmapData().
    page->texture = createAtlas(page->name, page->bitmapData, page->xml(), page->scaleFactor)->texture();
  } else if (page->bitmapData && !page->bitmapData->disposed()) {
    page->texture->uploadBitmapData(*page->bitmapData);
  }
  page->traceIt();
}

}  // namespace tavik
