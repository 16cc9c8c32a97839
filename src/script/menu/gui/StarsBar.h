#pragma once
#include <cstdint>

#include "tavik/platform/display/views/TK_ClipView.h"
#include "tavik/platform/display/views/TK_SpriteView.h"
#include "tavik/platform/display/views/TK_ViewContainer.h"

namespace script {

class BitmapText;

// The HUD's stars bar: the star icon (over the treasure icon) at its left end, and right of it the
// bar with its fill (BAR_WIDTH px at x scale 1), the lock mark of the stars the exit needs and the
// counter "collected/total". Tweens run on the global tweener. A star total of 0 counts as 1 where
// the bar divides by it. Made with TK_View::construct.
class StarsBar : public tavik::TK_ViewContainer {
 public:
  static constexpr double BAR_WIDTH = 158;
  static constexpr int TWEEN_TIME = 8;
  static constexpr double TWEEN_SCALE = 1.2;
  // The bar's left end, right of the star icon (px).
  static constexpr double BAR_X = 26;

  ~StarsBar() override;
  void dispose() override;

  // Lock closed, treasure icon hidden, "0/total", the fill empty at once.
  void reset(std::uint32_t total);
  // The star icon pulses when the count shown changes; counter, lock place and state, then the
  // fill tweens to collected / total over TWEEN_TIME frames.
  void update(std::uint32_t collected, std::uint32_t total, std::uint32_t forExit);
  // The treasure icon grows in (25 frames).
  void showBaysIcon();

  tavik::TK_ViewContainer* barContainer = nullptr;
  tavik::TK_SpriteView* bar = nullptr;
  tavik::TK_ClipView* lock = nullptr;
  BitmapText* textField = nullptr;
  tavik::TK_SpriteView* baysIcon = nullptr;
  tavik::TK_SpriteView* starIcon = nullptr;

 protected:
  friend class tavik::TK_View;
  StarsBar();

 private:
  tavik::ViewPtr<BitmapText> textOwner_;
};

}  // namespace script
