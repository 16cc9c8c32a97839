#pragma once

namespace script {

// A scenic background of the game: tree rows that follow the camera (parallax) or scroll on
// their own in the menus, and clouds that drift.
class IGameBackground {
 public:
  virtual ~IGameBackground() = default;

  // Places the tree rows for a camera position (world px).
  virtual void update(int cameraX, int cameraY) = 0;
  // Drifts the clouds one step to the left.
  virtual void moveClouds() = 0;
  // One frame of the menu animation: moveClouds(), then moveTrees(-0.25, -0.5).
  virtual void menuAnimation() = 0;
  // Moves the back and the front tree rows by the amounts (px) and wraps them.
  virtual void moveTrees(double backSpeed, double frontSpeed) = 0;
};

}  // namespace script
