/*
 * Builds a layered scene in one container, sky first, then clouds, back trees and front trees, so
 * later layers draw over earlier ones. In play, update() computes both tree positions afresh from
 * the camera; in menus, moveTrees() adds to the positions already there, and both write the same
 * x. The raw view pointers kept here stay usable only until releaseViews() hands the tree back.
 */
#include "script/gameplay/ParallaxBackground.h"

#include <cmath>

#include "runtime/Shape.h"
#include "runtime/gpu/GpuTexture.h"
#include "script/Settings.h"
#include "tavik/platform/display/objects/TK_GpuSprite.h"
#include "tavik/platform/display/views/TK_SpriteView.h"
#include "tavik/platform/display/views/TK_ViewContainer.h"

namespace script {

using tavik::TK_SpriteView;
using tavik::TK_View;
using tavik::TK_ViewContainer;

namespace {

TK_SpriteView* addPicture(TK_ViewContainer& parent, const char* name, bool smoothing, double x, double y) {
  TK_SpriteView* view = TK_SpriteView::createByName(name, smoothing);
  view->setPosition(x, y);
  parent.addView(view);
  return view;
}

// Children first, then the view itself: every view of the tree back to its pool.
void disposeTree(TK_View* view) {
  if (auto* c = dynamic_cast<TK_ViewContainer*>(view)) {
    // The list is copied because removeAll() empties the container before its children are
    // disposed.
    std::vector<TK_View*> children = c->children();
    c->removeAll();
    for (TK_View* child : children) disposeTree(child);
  }
  view->dispose();
}

}  // namespace

ParallaxBackground::ParallaxBackground(const Scene& scene)
    : screenWidth(static_cast<int>(Settings::VIEWPORT.width)),
      screenHeight(static_cast<int>(Settings::VIEWPORT.height)) {
  // A constructor that throws never reaches this class's destructor, so the views made before the
  // failure are released here.
  try {
    build(scene);
  } catch (...) {
    releaseViews();
    throw;
  }
}

void ParallaxBackground::build(const Scene& scene) {
  container = createViewContainer(0, 0);
  TK_SpriteView* sky = addPicture(*container, scene.sky, false, 0, 0);
  sky->setWidth(screenWidth);
  static constexpr double CLOUD_X[4] = {130, 395, 575, 820};
  static constexpr double CLOUD_Y[4] = {75, 150, 75, 150};
  for (std::size_t i = 0; i < 4; ++i) {
    clouds.push_back(addPicture(*container, scene.clouds[i], true, CLOUD_X[i], CLOUD_Y[i]));
    cloudWidths.push_back(clouds.back()->width());
  }
  treesBack = container->createViewContainer(0, static_cast<int>(scene.treesBackY));
  // The five pictures span 1750 px; with the row shifted left by a full 350 px, 1400 px still lie
  // to the right of x = 0. The front row's three reach equally far: 2100 - 700.
  for (int i = 0; i < 5; ++i) addPicture(*treesBack, scene.treesBack[i % 2], false, TREES_BACK_WIDTH * i, 0);
  treesFront = container->createViewContainer(0, static_cast<int>(scene.treesFrontY));
  for (int i = 0; i < 3; ++i) addPicture(*treesFront, scene.treesFront, false, TREES_FRONT_WIDTH * i, 0);

  if (gpuMode) {
    // The sky's texture is sampled 2 texels inside its left and right edges, so the stretched
    // picture shows no seam at its sides.
    if (sky->gpuSprite && sky->gpuSprite->texture()) {
      const double w = std::floor(sky->gpuSprite->texture()->width());
      // Guards the divisions below. For a texture 1000 texels wide, u runs from 0.002 to 0.998
      // instead of 0 to 1, while v keeps its full range.
      if (w > 0) {
        runtime::GpuVertexData& v = sky->gpuSprite->vertexData();
        v.setTexCoords(0, 2 / w, 0);
        v.setTexCoords(1, 1 - 2 / w, 0);
        v.setTexCoords(2, 2 / w, 1);
        v.setTexCoords(3, 1 - 2 / w, 1);
        // Comes after all four corners are written, so that the sprite takes up the complete set.
        sky->gpuSprite->onVertexDataChanged();
      }
    }
  } else {
    clipToView();
  }
}

void ParallaxBackground::clipToView() {
  auto mask = std::make_shared<runtime::Shape>();
  mask->graphics().beginFill(0xFFFFFF);
  mask->graphics().drawRect(0, 0, screenWidth, screenHeight);
  mask->graphics().endFill();
  // A mask outside the display list is placed in the masked object's parent space: here.
  container->bmdView->setMask(std::move(mask));
}

void ParallaxBackground::update(int cameraX, int) {
  // For cameraX = 2000 the front row gets -(1200 mod 700) = -500 and the back row -(600 mod 350) =
  // -250.
  treesFront->setX(-std::fmod(cameraX * FRONT_PARALLAX, TREES_FRONT_WIDTH));
  treesBack->setX(-std::fmod(cameraX * BACK_PARALLAX, TREES_BACK_WIDTH));
}

void ParallaxBackground::moveClouds() {
  for (std::size_t i = 0; i < clouds.size(); ++i) {
    TK_SpriteView* cloud = clouds[i];
    const double width = cloudWidths[i];
    cloud->setX(cloud->x() - CLOUDS_SPEED);
    // The jump keeps any overshoot. With a 700 px view and a cloud 100 px wide, x = -50 becomes
    // 750, half a cloud width past the right edge.
    if (cloud->x() <= -width / 2) cloud->setX(cloud->x() + screenWidth + width);
  }
}

void ParallaxBackground::menuAnimation() {
  moveClouds();
  moveTrees(-TREES_BACK_SPEED, -TREES_FRONT_SPEED);
}

void ParallaxBackground::moveTrees(double backSpeed, double frontSpeed) {
  treesBack->setX(treesBack->x() + backSpeed);
  treesFront->setX(treesFront->x() + frontSpeed);
  // Each direction wraps at most once per call, so a speed must stay smaller than the row's wrap
  // length. A front row at 0.5 goes to -699.5 and one at -700.5 to -0.5; exactly -700 stays.
  if (treesBack->x() > 0) treesBack->setX(treesBack->x() - TREES_BACK_WIDTH);
  if (treesFront->x() > 0) treesFront->setX(treesFront->x() - TREES_FRONT_WIDTH);
  if (treesBack->x() < -TREES_BACK_WIDTH) treesBack->setX(treesBack->x() + TREES_BACK_WIDTH);
  if (treesFront->x() < -TREES_FRONT_WIDTH) treesFront->setX(treesFront->x() + TREES_FRONT_WIDTH);
}

void ParallaxBackground::dispose() {
  if (disposed) {
    TK_DynamicBackground::dispose();  // the trace of a second dispose
    return;
  }
  releaseViews();
  TK_DynamicBackground::dispose();
}

void ParallaxBackground::releaseViews() {
  // These pointers refer to views that are about to be disposed, so the lists go first;
  // moveClouds() then has nothing to loop over.
  clouds.clear();
  cloudWidths.clear();
  std::vector<TK_View*> children = _children;
  removeAll();
  for (TK_View* child : children) disposeTree(child);
  // update() and moveTrees() use the rows without a null check, so neither may be called from here
  // on.
  container = treesBack = treesFront = nullptr;
}

}  // namespace script
