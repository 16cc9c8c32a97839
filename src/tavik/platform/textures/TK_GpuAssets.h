#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "runtime/ClassRegistry.h"
#include "tavik/platform/display/clipStates/TK_GpuClipState.h"

namespace pugi {
class xml_node;
}

namespace runtime {
class BitmapData;
class GpuTexture;
class GpuTextureAtlas;
}  // namespace runtime

namespace tavik {

class TK_DynamicAtlas;

// The GPU back end's tables: textures by name and texture atlases by name, filled from bitmaps,
// from atlas bitmaps with their descriptions, and from the pages of runtime atlases. Entries
// are added and replaced by name and live for the run. Class lookups use the short class name
// (the bitmap store uses the qualified one). Lookups never throw. Main thread only.
class TK_GpuAssets {
 public:
  // The texture filed under the name, or null.
  static std::shared_ptr<runtime::GpuTexture> getTextureByName(const std::string& name);
  static std::shared_ptr<runtime::GpuTexture> getTextureByClass(const runtime::ClassInfo& cls);
  static std::shared_ptr<runtime::GpuTextureAtlas> getTextureAtlas(const std::string& name);
  // A stored atlas's textures beginning with `prefix`, by name; with no (or an unknown) atlas
  // name, the global table's, ordered by name without regard to case.
  static GpuFrames getTexturesByName(const std::string& atlasName, const std::string& prefix);
  static GpuFrames getTexturesByClass(const std::string& atlasName, const runtime::ClassInfo& cls);
  // The frames of the class's clip in the global table, in frame order: the texture filed under
  // the short class name, or those filed under it followed by a frame index (digits only), so
  // that the clip "HeroFace" does not take the frames of "HeroFaceHurt".
  static GpuFrames getClipTexturesByClass(const runtime::ClassInfo& cls);

  // A texture of the bitmap (size: px / scale) filed under `name`; the bitmap is released.
  static void createTexture(const std::string& name, const std::shared_ptr<runtime::BitmapData>& bitmapData,
                            double scale = 1);
  // An atlas of the bitmap and its TextureAtlas description filed under `name`, and each of its
  // textures under its own name (the newest atlas wins); the bitmap is released. A broken
  // description raises runtime::Error and changes nothing.
  static std::shared_ptr<runtime::GpuTextureAtlas> createAtlas(const std::string& name,
                                                               const std::shared_ptr<runtime::BitmapData>& bitmapData,
                                                               const pugi::xml_node& xml, double scale = 1);
  // Each page of the runtime atlas: a new atlas the first time, later its new pixels uploaded
  // into the page's texture (keeping the bitmap and the tables); then the page's trace.
  static void createDynamicAtlas(TK_DynamicAtlas& dynamicAtlas);
  // The same for one page (by its index), so that the upload can be spread over frames.
  static void createDynamicAtlasPage(TK_DynamicAtlas& dynamicAtlas, std::size_t page);

  // engine-internal
  static std::unordered_map<std::string, std::shared_ptr<runtime::GpuTexture>>& textures();
  static std::unordered_map<std::string, std::shared_ptr<runtime::GpuTextureAtlas>>& atlases();
};

}  // namespace tavik
