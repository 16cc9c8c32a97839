#pragma once
#include <cstdint>

#include "runtime/Event.h"
#include "tavik/platform/display/views/TK_SpriteView.h"
#include "tavik/platform/display/views/TK_ViewContainer.h"

namespace tavik {
class TK_TweenerBase;
}

namespace script {

class BitmapText;
class GameButton;

// The button of one level on the levels screen: its number on a small green button, or a lock
// when the level is not open, the stars earned (0 to 3) in the slots below and a mark for the
// level's treasure. It takes the pointer as one piece: a press while it is enabled presses the
// inner button (push, sound and notices, under the menu buttons' shared press flag) and then
// raises "buttonPressed" on the level button, whether or not the inner button took it; the inner
// button's "buttonTriggered" is raised again here. A press while disabled does nothing. Made with
// TK_View::construct.
class LevelButton : public tavik::TK_ViewContainer {
 public:
  static constexpr int TWEEN_TIME = 20;

  ~LevelButton() override;
  void dispose() override;

  std::uint32_t number() const { return number_; }
  bool enabled() const;
  // The inner button's look (green or grey), with the lock shown instead of the number when false.
  void setEnabled(bool v);
  // Shows the left star from 1, the middle one from 2 and the right one from 3.
  void setStars(std::int32_t stars);
  void setShowBays(bool v);
  bool selected() const;
  void setSelected(bool v);
  // The shown stars pop in (out) on the tweener: see the levels screen's show and hide.
  void showStars(tavik::TK_TweenerBase& tweener);
  void hideStars(tavik::TK_TweenerBase& tweener);
  void pressButton();

  tavik::TK_SpriteView* background = nullptr;
  GameButton* button = nullptr;
  BitmapText* digitText = nullptr;
  tavik::TK_SpriteView* bays = nullptr;
  tavik::TK_SpriteView* lockIcon = nullptr;
  tavik::TK_ViewContainer* slots = nullptr;
  tavik::TK_SpriteView* starL = nullptr;
  tavik::TK_SpriteView* starC = nullptr;
  tavik::TK_SpriteView* starR = nullptr;

 protected:
  friend class tavik::TK_View;
  explicit LevelButton(std::uint32_t number);

 private:
  void handleOver(runtime::Event&);
  void handleOut(runtime::Event&);
  void handleDown(runtime::Event&) { pressButton(); }
  void onTouch(runtime::Event& event);
  void onTriggered(runtime::Event&);

  std::uint32_t number_;
  tavik::ViewPtr<GameButton> buttonOwner_;
  tavik::ViewPtr<BitmapText> textOwner_;
};

}  // namespace script
