#pragma once
#include <memory>
#include <string>

#include "runtime/Rectangle.h"
#include "tavik/platform/textures/TK_MaxRects.h"

namespace pugi {
class xml_document;
class xml_node;
}  // namespace pugi
namespace runtime {
class BitmapData;
class GpuTexture;
}  // namespace runtime

namespace tavik {

// One square page of a runtime texture atlas: its pixels, its description (a TextureAtlas
// element with one SubTexture per frame drawn) and, once uploaded, its GPU texture. The side is
// a power of two from 256 up to the largest side of the texture quality (1024 "ld", 2048 "sd",
// 4096 "hd", 0 for any other type, which keeps pages at 256). Owned by its atlas.
class TK_DynamicAtlasData {
 public:
  static constexpr int START_SIZE = 256;

  TK_DynamicAtlasData(const std::string& textureType, double scaleFactor);
  ~TK_DynamicAtlasData();

  // A fresh size x size bitmap, every pixel transparent black, and an empty description; drops
  // the packer.
  void initBitmapData();
  // Doubles the side and starts an empty packer of the new size.
  void increaseSize();
  // "Atlas Created: NAME - SIZE x SIZE".
  void traceIt() const;
  // The TextureAtlas element.
  pugi::xml_node xml() const;
  // Appends a SubTexture element (name, x, y, width, height, pivotX, pivotY).
  void addSubTexture(const std::string& name, double x, double y, const runtime::Rectangle& bounds);

  std::string name;
  std::shared_ptr<runtime::BitmapData> bitmapData;
  double scaleFactor = 1;
  int size = START_SIZE;
  // Set by TK_GpuAssets::createDynamicAtlas.
  std::shared_ptr<runtime::GpuTexture> texture;

  // engine-internal: the packer while packing, and the largest side.
  std::unique_ptr<TK_MaxRects> maxRects;
  int maxSize = 0;

 private:
  std::unique_ptr<pugi::xml_document> doc_;
};

}  // namespace tavik
