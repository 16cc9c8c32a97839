#pragma once
// STAND-IN for the game core's parallax background until it lands, holding only what the menus
// use: the sky, the four drifting clouds and the two tree rows of the menu background, with
// moveClouds and moveTrees. Made with TK_View::construct; its pictures are its own.
#include <array>

#include "tavik/platform/display/TK_DynamicBackground.h"
#include "tavik/platform/display/views/TK_SpriteView.h"

namespace script {

class GameBackground : public tavik::TK_DynamicBackground {
 public:
  static constexpr double CLOUDS_SPEED = 0.1;
  static constexpr int TREES_BACK_WIDTH = 350;
  static constexpr int TREES_FRONT_WIDTH = 700;

  GameBackground();
  ~GameBackground() override;
  void dispose() override;

  // Each cloud 0.1 px left; one at or past minus half its width comes back from the right.
  void moveClouds();
  // Adds the steps to the rows' x and wraps them within their widths.
  void moveTrees(double backSpeed, double frontSpeed);

  int screenWidth;
  int screenHeight;
  tavik::TK_ViewContainer* container = nullptr;
  tavik::TK_ViewContainer* treesBack = nullptr;
  tavik::TK_ViewContainer* treesFront = nullptr;
  std::array<tavik::TK_SpriteView*, 4> clouds{};
};

}  // namespace script
