// STAND-IN: see GameBackground.h.
#include "script/gameplay/GameBackground.h"

#include <string>

#include "script/Settings.h"
#include "script/menu/components/MenuArt.h"

namespace script {

GameBackground::GameBackground()
    : screenWidth(static_cast<int>(Settings::VIEWPORT.width)), screenHeight(static_cast<int>(Settings::VIEWPORT.height)) {
  container = createViewContainer();
  tavik::TK_SpriteView* sky = container->createSpriteView(MenuArt::picture("BcgSky"));
  sky->setWidth(screenWidth);
  const int cloudX[] = {130, 395, 575, 820};
  const int cloudY[] = {75, 150, 75, 150};
  for (int i = 0; i < 4; ++i)
    clouds[i] = container->createSpriteView(MenuArt::picture("BcgCloud_" + std::to_string(i + 1)), true, cloudX[i],
                                            cloudY[i]);
  treesBack = container->createViewContainer(0, 215);
  for (int i = 0; i < 5; ++i) treesBack->createSpriteView(MenuArt::picture("BcgTreesBack"), false, TREES_BACK_WIDTH * i);
  treesFront = container->createViewContainer(0, 260);
  for (int i = 0; i < 3; ++i)
    treesFront->createSpriteView(MenuArt::picture("BcgTreesFront"), false, TREES_FRONT_WIDTH * i);
}

GameBackground::~GameBackground() {
  if (!disposed) GameBackground::dispose();
}

void GameBackground::dispose() {
  if (!disposed && container) {
    MenuArt::disposeChildren(container);
    container->dispose();
    container = treesBack = treesFront = nullptr;
    clouds = {};
  }
  tavik::TK_DynamicBackground::dispose();
}

void GameBackground::moveClouds() {
  for (tavik::TK_SpriteView* cloud : clouds) {
    if (!cloud) continue;
    cloud->setX(cloud->x() - CLOUDS_SPEED);
    if (cloud->x() <= -cloud->width() / 2) cloud->setX(cloud->x() + screenWidth + cloud->width());
  }
}

void GameBackground::moveTrees(double backSpeed, double frontSpeed) {
  if (!treesBack || !treesFront) return;
  treesBack->setX(treesBack->x() + backSpeed);
  treesFront->setX(treesFront->x() + frontSpeed);
  if (treesBack->x() > 0) treesBack->setX(treesBack->x() - TREES_BACK_WIDTH);
  if (treesFront->x() > 0) treesFront->setX(treesFront->x() - TREES_FRONT_WIDTH);
  if (treesBack->x() < -TREES_BACK_WIDTH) treesBack->setX(treesBack->x() + TREES_BACK_WIDTH);
  if (treesFront->x() < -TREES_FRONT_WIDTH) treesFront->setX(treesFront->x() + TREES_FRONT_WIDTH);
}

}  // namespace script
