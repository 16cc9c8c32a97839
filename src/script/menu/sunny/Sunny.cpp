/*
 * Lays down the layers shared by the menu figures, rays first so that the body covers them, and
 * clears the pointers to them on disposal.
 */
#include "script/menu/sunny/Sunny.h"

#include "script/menu/components/MenuArt.h"

namespace script {

Sunny::Sunny() {
  rays = createSpriteView(MenuArt::picture("GN_Rays"), true);
  body = createSpriteView(MenuArt::picture("GN_Body"), true);
}

Sunny::~Sunny() {
  if (!disposed) Sunny::dispose();
}

void Sunny::dispose() {
  if (!disposed) {
    MenuArt::disposeChildren(this);
    rays = body = nullptr;
    face = nullptr;
  }
  tavik::TK_ViewContainer::dispose();
}

}  // namespace script
