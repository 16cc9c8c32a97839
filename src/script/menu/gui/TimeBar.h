#pragma once
#include <cstdint>

#include "tavik/platform/display/views/TK_SpriteView.h"
#include "tavik/platform/display/views/TK_ViewContainer.h"

namespace script {

class BitmapText;

// The HUD's time bar: the clock at its left end and right of it the bar whose fill shows the share
// of the time limit left, with the time left as minutes:seconds. A remaining time below 0 shows as
// 0:00 with an empty fill; a limit of 0 counts as 1 where the bar divides by it. The fill tweens
// over TWEEN_TIME frames of the global tweener. Made with TK_View::construct.
class TimeBar : public tavik::TK_ViewContainer {
 public:
  static constexpr int TWEEN_TIME = 4;
  // The bar's left end, right of the clock (px), and where the text starts on it.
  static constexpr double BAR_X = 24;
  static constexpr double TEXT_X = 42;

  ~TimeBar() override;
  void dispose() override;

  // The limit's time string and a full fill at once.
  void reset(std::uint32_t total);
  void update(std::uint32_t elapsed, std::uint32_t total);

  tavik::TK_ViewContainer* barContainer = nullptr;
  tavik::TK_SpriteView* bar = nullptr;
  tavik::TK_SpriteView* clockIcon = nullptr;
  BitmapText* textField = nullptr;

 protected:
  friend class tavik::TK_View;
  TimeBar();

 private:
  tavik::ViewPtr<BitmapText> textOwner_;
};

}  // namespace script
