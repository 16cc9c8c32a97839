/*
 * Holds one atlas page through its two phases. While packing, the page has a packer and may grow;
 * initBitmapData() then ends packing by making the bitmap at the final size and dropping the
 * packer, after which addSubTexture() records each drawn frame.
 */
#include "tavik/platform/textures/TK_DynamicAtlasData.h"

#include <pugixml.hpp>

#include "runtime/BitmapData.h"
#include "runtime/Log.h"
#include "tavik/platform/constatns/TK_TextureType.h"
#include "tavik/platform/utils/numberToString.h"

namespace tavik {

TK_DynamicAtlasData::TK_DynamicAtlasData(const std::string& textureType, double scale)
    : scaleFactor(scale), doc_(std::make_unique<pugi::xml_document>()) {
  if (textureType == TK_TextureType::LD) maxSize = 1024;
  else if (textureType == TK_TextureType::SD) maxSize = 2048;
  else if (textureType == TK_TextureType::HD) maxSize = 4096;
  maxRects = std::make_unique<TK_MaxRects>(size, size);
  doc_->append_child("TextureAtlas");
}

TK_DynamicAtlasData::~TK_DynamicAtlasData() = default;

pugi::xml_node TK_DynamicAtlasData::xml() const { return doc_->document_element(); }

void TK_DynamicAtlasData::initBitmapData() {
  bitmapData = std::make_shared<runtime::BitmapData>(size, size, true, 0);
  // Emptying the document keeps a second run from listing each frame twice. Nodes taken from xml()
  // earlier are no longer valid after this.
  doc_->reset();
  doc_->append_child("TextureAtlas");
  maxRects.reset();
}

void TK_DynamicAtlasData::increaseSize() {
  size *= 2;
  if (maxRects) maxRects->destroy();
  // The new packer knows nothing of earlier placements, so whatever was packed at the old size has
  // to be inserted again.
  maxRects = std::make_unique<TK_MaxRects>(size, size);
}

void TK_DynamicAtlasData::traceIt() const {
  runtime::trace("Atlas Created: " + name + " - " + std::to_string(size) + " x " + std::to_string(size));
}

void TK_DynamicAtlasData::addSubTexture(const std::string& textureName, double x, double y,
                                        const runtime::Rectangle& bounds) {
  pugi::xml_node e = xml().append_child("SubTexture");
  e.append_attribute("name") = textureName.c_str();
  e.append_attribute("x") = numberToString(x).c_str();
  e.append_attribute("y") = numberToString(y).c_str();
  e.append_attribute("width") = numberToString(bounds.width).c_str();
  e.append_attribute("height") = numberToString(bounds.height).c_str();
  // The pivot is the clip's origin measured from the frame's corner: a bounds.x of -12 gives 12.
  // Zero is handled apart because negating a floating-point 0 gives -0.
  e.append_attribute("pivotX") = numberToString(bounds.x == 0 ? 0 : -bounds.x).c_str();
  e.append_attribute("pivotY") = numberToString(bounds.y == 0 ? 0 : -bounds.y).c_str();
}

}  // namespace tavik
