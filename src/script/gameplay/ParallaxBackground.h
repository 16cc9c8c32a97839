#pragma once
#include <array>
#include <vector>

#include "script/gameplay/IGameBackground.h"
#include "tavik/platform/display/TK_DynamicBackground.h"

namespace tavik {
class TK_SpriteView;
class TK_ViewContainer;
}  // namespace tavik

namespace script {

// The common body of the game's two scenic backgrounds: a sky as wide as the view, four drifting
// clouds, and two rows of trees that wrap (back row: five pictures 350 px apart, front row: three
// 700 px apart) and move with the camera at 0.3 and 0.6 of its speed. The pictures are the
// game's rendered assets; a subclass names them in its Scene. With the bitmap back end the whole
// background is clipped to the view (0, 0, screenWidth, screenHeight). Made directly (the
// class's ViewPtr is its owner); dispose() disposes every view it made.
class ParallaxBackground : public tavik::TK_DynamicBackground, public IGameBackground {
 public:
  static constexpr double BACK_PARALLAX = 0.3;
  static constexpr double FRONT_PARALLAX = 0.6;
  static constexpr double CLOUDS_SPEED = 0.1;
  static constexpr double TREES_BACK_SPEED = 0.25;
  static constexpr double TREES_FRONT_SPEED = 0.5;
  static constexpr double TREES_BACK_WIDTH = 350;
  static constexpr double TREES_FRONT_WIDTH = 700;

  // Front row x = -(cameraX * 0.6 mod 700), back row x = -(cameraX * 0.3 mod 350), the remainder
  // keeping the sign of cameraX; cameraY is not used, sky and clouds stay.
  void update(int cameraX, int cameraY) override;
  // Each cloud 0.1 px left; one at or past minus half its width re-enters from the right
  // (plus screenWidth and its width).
  void moveClouds() override;
  void menuAnimation() override;
  // Back row then front row moved; then a row past 0 steps back by its wrap length, and a row
  // below minus its wrap length steps forward by it.
  void moveTrees(double backSpeed, double frontSpeed) override;
  void dispose() override;

  // In px, from the game's view port.
  int screenWidth;
  int screenHeight;
  tavik::TK_ViewContainer* container = nullptr;
  tavik::TK_ViewContainer* treesBack = nullptr;
  tavik::TK_ViewContainer* treesFront = nullptr;
  // The four clouds, left to right at the start.
  std::vector<tavik::TK_SpriteView*> clouds;
  // Their widths, taken when the background is built (a cloud's picture never changes).
  std::vector<double> cloudWidths;

 protected:
  // The pictures (library class names) and the rows' heights of one background.
  struct Scene {
    const char* sky;
    std::array<const char*, 4> clouds;
    double treesBackY;
    std::array<const char*, 2> treesBack;  // even and odd pictures of the back row
    double treesFrontY;
    const char* treesFront;
  };

  // Builds the view tree; the asset store's error names a picture that is not rendered.
  explicit ParallaxBackground(const Scene& scene);

 private:
  void build(const Scene& scene);
  void clipToView();
  // Drops the cloud list and disposes every view of the tree.
  void releaseViews();
};

}  // namespace script
