#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/Point.h"
#include "runtime/Rectangle.h"

namespace pugi {
class xml_node;
}

namespace runtime {

class GpuTexture;

// One texture cut into named sub-textures by a description of this form (values in px of the
// texture's bitmap, which the texture's scale turns into points; pivotX and pivotY optional):
//   <TextureAtlas>
//     <SubTexture name="Hero00" x="0" y="0" width="52" height="50" pivotX="26" pivotY="25"/>
//   </TextureAtlas>
// A pivot becomes the sub-texture's pivot, which images of it take. A broken description
// raises runtime::Error naming the element at fault; nothing is built then.
class GpuTextureAtlas {
 public:
  GpuTextureAtlas(std::shared_ptr<GpuTexture> texture, const pugi::xml_node& atlas);
  // The description as text; `documentName` labels its errors.
  static std::shared_ptr<GpuTextureAtlas> fromText(std::shared_ptr<GpuTexture> texture, std::string_view xml,
                                                   std::string_view documentName = "texture atlas");

  const std::shared_ptr<GpuTexture>& texture() const { return texture_; }
  // The sub-texture of that name, or null.
  std::shared_ptr<GpuTexture> getTexture(const std::string& name) const;
  // The sub-textures whose names begin with `prefix` (case-sensitive; empty: all), by name.
  std::vector<std::shared_ptr<GpuTexture>> getTextures(const std::string& prefix = {}) const;
  std::vector<std::string> getNames(const std::string& prefix = {}) const;
  // Adds or replaces a sub-texture: `region` in the texture's points, optional pivot in points.
  void addRegion(const std::string& name, const Rectangle& region, const Point* pivot = nullptr);

 private:
  std::shared_ptr<GpuTexture> texture_;
  std::map<std::string, std::shared_ptr<GpuTexture>> textures_;  // ordered by name
};

}  // namespace runtime
