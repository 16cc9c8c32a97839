/*
 * Builds an image from a named texture, sizes it and narrows its texture coordinates.
 */
#include "script/menu/components/BackSprite.h"

#include "tavik/platform/textures/TK_GpuAssets.h"

namespace script {

BackSprite::BackSprite(double width, double height)
    : runtime::GpuImage(tavik::TK_GpuAssets::getTextureByName("BlackTexture")) {
  setRectangle(width, height);
  runtime::GpuVertexData& corners = vertexData();
  corners.setTexCoords(0, 0.1, 0.1);
  corners.setTexCoords(1, 0.9, 0.1);
  corners.setTexCoords(2, 0.1, 0.9);
  corners.setTexCoords(3, 0.9, 0.9);
  // The corners were written through a reference, so the image has to be told of the change.
  onVertexDataChanged();
}

}  // namespace script
