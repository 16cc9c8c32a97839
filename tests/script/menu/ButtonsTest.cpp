// The menu buttons: the press that locks every other menu button, the push by size, the looks,
// the switch, the close button and the HUD's pause button, which share no lock.
#include <cmath>

#include "MenuFixture.h"
#include "script/menu/components/BitmapText.h"
#include "script/menu/components/buttons/ArrowButton.h"
#include "script/menu/components/buttons/ButtonEvent.h"
#include "script/menu/components/buttons/LevelButton.h"
#include "script/menu/components/buttons/SwitchButton.h"
#include "script/menu/components/buttons/WindowCloseButton.h"
#include "script/menu/components/MenuArt.h"
#include "script/menu/gui/PauseButton.h"

namespace menus {
namespace {

using script::ButtonEvent;
using script::GameButton;

// Counts the two notices of one button, with the frame of the last one.
struct Notices {
  // The listeners capture this object's address, so it must not be copied or moved, and must
  // outlive any notice its button can still send. The clock is held by reference, so each notice
  // records the frame count at the moment it arrives.
  explicit Notices(tavik::TK_View& button, const int& clock) : clock(clock) {
    button.addEventListener(ButtonEvent::PRESSED, runtime::EventListener::closure([this](runtime::Event&) {
                              ++pressed;
                              pressedAt = this->clock;
                            }));
    button.addEventListener(ButtonEvent::TRIGGERED, runtime::EventListener::closure([this](runtime::Event&) {
                              ++triggered;
                              triggeredAt = this->clock;
                            }));
  }
  const int& clock;
  int pressed = 0, triggered = 0, pressedAt = -1, triggeredAt = -1;
};

class Buttons : public MenuRun {
 protected:
  void SetUp() override {
    MenuRun::SetUp();
    start();
    root()->addChild(holder->bmdView);
  }
  // The order matters: the holder lets go of its views and leaves the root before owned_ destroys
  // them, so no container is left pointing at a dead view. The base fixture comes down last
  // because root() belongs to it.
  void TearDown() override {
    holder->removeAll();
    if (holder->bmdView->parent()) root()->removeChild(holder->bmdView.get());
    holder->dispose();
    owned_.clear();
    MenuRun::TearDown();
  }
  // The holder gets a plain pointer while owned_ keeps the view alive until TearDown, so the
  // returned pointer stays good even after a test removes the view from the holder. Releasing and
  // wrapping again lets views of different types share one list.
  template <class T, class... Args>
  T* make(double x, double y, Args&&... args) {
    auto owned = tavik::TK_View::construct<T>(std::forward<Args>(args)...);
    T* view = owned.get();
    view->setPosition(x, y);
    holder->addView(view);
    owned_.push_back(tavik::ViewPtr<tavik::TK_View>(owned.release()));
    return view;
  }
  // Frames counted from the last press.
  void step(int n = 1) {
    for (int i = 0; i < n; ++i) {
      // The count goes up before the frame runs, so a notice sent during the first stepped frame
      // is recorded as frame 1.
      ++clock;
      frames(1);
    }
  }
  const runtime::ClassInfo* icon(const char* name) { return &script::MenuArt::picture(name); }

  tavik::TK_ViewContainer* holder = tavik::TK_ViewContainer::create();
  std::vector<tavik::ViewPtr<tavik::TK_View>> owned_;
  int clock = 0;
};

TEST_F(Buttons, APressLocksEveryOtherMenuButtonUntilItTriggersAtFrameTen) {
  auto* first = make<GameButton>(100, 100, icon("IconPlay"), "medium", 1);
  auto* second = make<GameButton>(250, 100, icon("IconMenu"), "medium", 1);
  auto* arrow = make<script::ArrowButton>(400, 100);
  auto* level = make<script::LevelButton>(550, 100, 1u);
  // The level button contains a menu button of its own. It is watched through a separate counter,
  // because the outer view can report a press while the inner one is held back by the lock.
  Notices a(*first, clock), b(*second, clock), c(*arrow, clock), l(*level, clock), inner(*level->button, clock);

  ASSERT_TRUE(click(first));
  EXPECT_EQ(a.pressed, 1);
  EXPECT_TRUE(GameButton::isPressed);
  ASSERT_TRUE(click(second));
  ASSERT_TRUE(click(arrow));
  ASSERT_TRUE(click(level));
  step(3);
  EXPECT_EQ(b.pressed + c.pressed + inner.pressed, 0) << "no notice while another button is in its press";
  EXPECT_EQ(second->container->y(), 0) << "and no push";
  EXPECT_EQ(arrow->container->y(), 0);
  EXPECT_EQ(l.pressed, 1) << "the level button still reports its own press";
  // Together with the three frames above this makes nine, the last frame on which the trigger must
  // still be outstanding.
  step(6);
  EXPECT_EQ(a.triggered, 0);
  step(1);
  EXPECT_EQ(a.triggered, 1);
  EXPECT_EQ(a.triggeredAt, 10);
  EXPECT_FALSE(GameButton::isPressed);
  // Presses refused during the lock are dropped, not queued: twenty more frames bring no late
  // trigger from the other buttons.
  step(20);
  EXPECT_EQ(b.triggered + c.triggered + l.triggered, 0);

  ASSERT_TRUE(click(second));
  EXPECT_EQ(b.pressed, 1) << "once the first has triggered the next press works";
  step(10);
  EXPECT_EQ(b.triggered, 1);
}

TEST_F(Buttons, TheCloseAndPauseButtonsShareNoLockAndTriggerAtTheirOwnFrames) {
  auto* menu = make<GameButton>(100, 100, icon("IconPlay"), "medium", 1);
  auto* close = make<script::WindowCloseButton>(250, 100);
  auto* pause = make<script::PauseButton>(400, 100);
  Notices m(*menu, clock), x(*close, clock), p(*pause, clock);
  ASSERT_TRUE(click(menu));
  clock = 0;
  ASSERT_TRUE(click(close));
  ASSERT_TRUE(click(pause));
  EXPECT_EQ(x.pressed, 1);
  EXPECT_EQ(p.pressed, 1);
  step(2);
  // The repeated clicks must neither count as new presses nor restart the running animation, so
  // the triggers still come at frames 5 and 8 as counted from the first clicks.
  ASSERT_TRUE(click(pause));  // a second click within its 8 frames
  ASSERT_TRUE(click(close));
  step(3);
  EXPECT_EQ(x.triggeredAt, 5) << "the close button triggers at the bottom of its squeeze";
  EXPECT_NEAR(close->buttonSprite->scale(), 0.8, 1e-9);
  step(3);
  // Three frames after the bottom the scale has covered three fifths of the way from 0.8 back to
  // 1: 0.8 + 0.2 * 3 / 5 = 0.92.
  EXPECT_NEAR(close->buttonSprite->scale(), 0.92, 1e-9) << "and springs back after";
  EXPECT_EQ(p.triggeredAt, 8);
  step(2);
  EXPECT_EQ(x.pressed, 1);
  EXPECT_EQ(p.pressed, 1);
  EXPECT_EQ(p.triggered, 1);
  // The menu button's own ten frames have now passed as well, undisturbed by the other two.
  EXPECT_EQ(m.triggered, 1);
}

TEST_F(Buttons, ThePushDepthFollowsTheSizeAndADisabledButtonStillPresses) {
  struct Case {
    const char* size;
    double depth;
  };
  // The depth is also what scales the button's top, as a share of the full 7: small gives 3.99 / 7
  // = 0.57 and medium 4.9 / 7 = 0.7. A size name that is not known, such as "huge", is treated
  // like large.
  for (const Case& k : {Case{"small", 3.99}, Case{"medium", 4.9}, Case{"large", 7}, Case{"huge", 7}}) {
    auto* button = make<GameButton>(300, 250, icon("IconPlay"), k.size, 1);
    EXPECT_NEAR(button->buttonTop->scale(), k.depth / 7, 1e-9) << k.size;
    button->setEnabled(false);
    EXPECT_EQ(button->buttonBack->currentFrame(), 5u);
    Notices n(*button, clock);
    // The press is called directly instead of through a click, and the disabled state does not
    // stop it: one press and one trigger make the two notices expected below.
    button->pressButton();
    step(5);
    // A tween keeps y in whole pixels: the push goes down to the depth cut to a whole number.
    EXPECT_EQ(button->container->y(), std::trunc(k.depth)) << k.size;
    step(5);
    EXPECT_NEAR(button->container->y(), 0, 1e-9);
    EXPECT_EQ(n.pressed + n.triggered, 2) << k.size;
    // Taken out so that the next size does not stand on top of this one at the same position.
    holder->removeView(button);
  }
  auto* arrow = make<script::ArrowButton>(300, 250);
  arrow->pressButton();
  step(5);
  EXPECT_EQ(arrow->container->y(), 7);
  arrow->setEnabled(false);
  // The disabled frame belongs to the kind of button: 2 on the arrow's top, 5 on the back of a
  // menu button.
  EXPECT_EQ(arrow->buttonTop->currentFrame(), 2u);
}

TEST_F(Buttons, TheLookOfColourSelectionAndLock) {
  auto* button = make<GameButton>(300, 250, icon("IconPlay"), "medium", 3);
  EXPECT_EQ(button->buttonTop->currentFrame(), 3u);
  button->setSelected(true);
  EXPECT_EQ(button->buttonTop->currentFrame(), 2u);
  button->setSelected(false);
  EXPECT_EQ(button->buttonBack->currentFrame(), 3u);

  auto* level = make<script::LevelButton>(450, 250, 7u);
  // Disabling a level swaps its number for the lock icon. Unlike a level button pressed during
  // another button's lock, which still reports its own press, a disabled one reports nothing and
  // leaves the shared lock free.
  level->setEnabled(false);
  EXPECT_TRUE(level->lockIcon->visible());
  EXPECT_FALSE(level->digitText->visible());
  Notices n(*level, clock), inner(*level->button, clock);
  ASSERT_TRUE(click(level));
  step(12);
  EXPECT_EQ(n.pressed + inner.pressed, 0) << "a locked level takes no press at all";
  EXPECT_FALSE(GameButton::isPressed);
  EXPECT_EQ(level->button->container->y(), 0);
}

TEST_F(Buttons, ASwitchFadesItsLineInWhenTurnedOffAndOutWhenTurnedOn) {
  auto* sw = make<script::SwitchButton>(300, 250, script::MenuArt::picture("IconSound", 2));
  EXPECT_FALSE(sw->disableLine->visible());
  sw->setEnabled(false);
  EXPECT_TRUE(sw->disableLine->visible());
  EXPECT_EQ(sw->icon->currentFrame(), 2u);
  EXPECT_EQ(sw->buttonTop->currentFrame(), 5u);
  step(2);
  // The fade takes five frames at 0.2 a frame, so two frames give 0.4 and three more reach 1.
  EXPECT_NEAR(sw->disableLine->alpha(), 0.4, 0.01);
  step(3);
  EXPECT_NEAR(sw->disableLine->alpha(), 1, 1e-9);
  sw->setEnabled(false);  // the same value: no fade
  step(1);
  EXPECT_NEAR(sw->disableLine->alpha(), 1, 1e-9);
  sw->setEnabled(true);
  EXPECT_EQ(sw->icon->currentFrame(), 1u);
  EXPECT_EQ(sw->buttonTop->currentFrame(), 1u);
  step(4);
  // The line must stay visible for the whole fade out; it is hidden on the fifth frame, once the
  // fade has ended.
  EXPECT_TRUE(sw->disableLine->visible());
  step(1);
  EXPECT_FALSE(sw->disableLine->visible());
}

}  // namespace
}  // namespace menus
