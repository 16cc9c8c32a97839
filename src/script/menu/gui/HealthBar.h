#pragma once
#include <vector>

#include "tavik/platform/display/views/TK_ClipView.h"
#include "tavik/platform/display/views/TK_ViewContainer.h"

namespace script {

// The row of hearts: clips of GuiHeart (frame FULL, HALF or EMPTY) side by side, one heart per
// whole or part heart of the total. Hearts are only ever added. A heart whose frame changes pulses
// to TWEEN_SCALE and back (TWEEN_TIME frames each way, global tweener). Made with
// TK_View::construct; starts with three hearts.
class HealthBar : public tavik::TK_ViewContainer {
 public:
  static constexpr double TWEEN_SCALE = 1.25;
  static constexpr int TWEEN_TIME = 8;
  static constexpr int FULL = 1;
  static constexpr int HALF = 2;
  static constexpr int EMPTY = 3;

  ~HealthBar() override;
  void dispose() override;

  // Enough hearts for the total, every one full at scale 1.
  void reset(double total);
  // Heart i (from 1) full when amount >= i, half when i - amount is exactly 0.5, else empty.
  void update(double amount, double total);

  std::vector<tavik::TK_ClipView*> hearts;

 protected:
  friend class tavik::TK_View;
  HealthBar();

 private:
  void addHearts(double total);
};

}  // namespace script
