// The touch buttons: key events for presses by fingers and the mouse, and never a key left down.
#include <SDL.h>

#include "Harlo/EventButton.h"
#include "Harlo/GameEvent.h"
#include "ShellFixture.h"
#include "runtime/DesktopHost.h"

using namespace shelltest;
using harlo::GameEvent;

namespace {

// Presses the host's touch buttons through the stage and compares the key events gathered in
// `keys`. The buttons exist only on frame 4, so setup waits for the game movie and then raises the
// event that leads there. Positions are taken from the live buttons, and fingers are told apart by
// their ids. Whatever mix of fingers, mouse, sliding and stopping a test uses, a key that went
// down has to come up once.
class TouchButtons : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    harlo::ShellSettings s = settings();
    s.iosConfigUrl = s.otherConfigUrl = "";
    start(s);
    // Asserted and not merely expected, since without the game movie and frame 4 the tests would
    // reach for buttons that are not there.
    ASSERT_TRUE(pumpUntil([this] { return host->gameMovie() != nullptr; }));
    raise(GameEvent::SHOW_CONTROL);
    ASSERT_EQ(host->currentFrame(), 4);
  }
  // Maps the button's own origin to the stage. The button must exist, so a test that hides the
  // controls has to take the point beforehand.
  runtime::Point centre(const std::shared_ptr<runtime::Sprite>& button) { return button->localToGlobal({0, 0}); }
  void touch(std::int64_t finger, const std::shared_ptr<runtime::Sprite>& button) {
    runtime::Point p = centre(button);
    stage->touchBegin(finger, p.x, p.y);
  }
  void lift(std::int64_t finger, const std::shared_ptr<runtime::Sprite>& button) {
    runtime::Point p = centre(button);
    stage->touchEnd(finger, p.x, p.y);
  }
  using Keys = std::vector<std::string>;
};

}  // namespace

TEST_F(TouchButtons, EachButtonSendsItsArrowKey) {
  struct Case {
    // A pointer to member, so the button is looked up on the host at the moment it is used.
    std::shared_ptr<runtime::Sprite> harlo::HarloMain::*button;
    int key;
  };
  for (const Case& c : {Case{&harlo::HarloMain::leftButton, 37}, Case{&harlo::HarloMain::rightButton, 39},
                        Case{&harlo::HarloMain::jumpButton, 38}}) {
    keys.keys.clear();
    touch(1, host.get()->*c.button);
    lift(1, host.get()->*c.button);
    EXPECT_EQ(keys.keys, (Keys{"down " + std::to_string(c.key), "up " + std::to_string(c.key)}));
  }
  EXPECT_EQ(host->leftEventButton->keyCode(), 37);
  EXPECT_EQ(host->leftEventButton->charCode(), 37);
}

TEST_F(TouchButtons, TwoFingersOnTwoButtonsLiftInTheirOwnOrder) {
  touch(1, host->leftButton);
  touch(2, host->jumpButton);
  EXPECT_EQ(keys.keys, (Keys{"down 37", "down 38"}));
  lift(2, host->jumpButton);
  lift(1, host->leftButton);
  // Releases follow the order of lifting, not of pressing: 38 comes up first though 37 went down
  // first.
  EXPECT_EQ(keys.keys, (Keys{"down 37", "down 38", "up 38", "up 37"}));
}

TEST_F(TouchButtons, TwoFingersOnOneButtonReleaseItWithTheLast) {
  touch(1, host->rightButton);
  touch(2, host->rightButton);
  lift(1, host->rightButton);
  // The first finger's lift sends nothing, because the second still holds the button.
  EXPECT_EQ(keys.keys, (Keys{"down 39"}));
  lift(2, host->rightButton);
  EXPECT_EQ(keys.keys, (Keys{"down 39", "up 39"}));
  // A finger that came down elsewhere and lifts on the button ends nothing.
  stage->touchBegin(3, 500, 100);
  stage->touchMove(3, centre(host->rightButton).x, centre(host->rightButton).y);
  lift(3, host->rightButton);
  EXPECT_EQ(keys.keys, (Keys{"down 39", "up 39"}));
}

TEST_F(TouchButtons, SlidingOffReleasesAndSlidingBackPressesNothing) {
  touch(1, host->rightButton);
  stage->touchMove(1, 500, 100);
  EXPECT_EQ(keys.keys, (Keys{"down 39", "up 39"}));
  // Only a touch that begins on the button presses it, so the returning finger and its later lift
  // add nothing.
  stage->touchMove(1, centre(host->rightButton).x, centre(host->rightButton).y);
  lift(1, host->rightButton);
  EXPECT_EQ(keys.keys, (Keys{"down 39", "up 39"}));
}

TEST_F(TouchButtons, TheMouseReleasedOutsideEndsItsPress) {
  runtime::Point p = centre(host->jumpButton);
  stage->pointerButton(true, p.x, p.y);
  stage->pointerMove(300, 100);
  stage->pointerButton(false, 300, 100);
  EXPECT_EQ(keys.keys, (Keys{"down 38", "up 38"}));
  // A touch and the mouse on one button make one press.
  touch(1, host->jumpButton);
  stage->pointerButton(true, p.x, p.y);
  lift(1, host->jumpButton);
  stage->pointerButton(false, p.x, p.y);
  // The list was not cleared, so the first pair belongs to the press above. The overlapping touch
  // and mouse add just one more pair.
  EXPECT_EQ(keys.keys, (Keys{"down 38", "up 38", "down 38", "up 38"}));
}

TEST_F(TouchButtons, HeldButtonsAreReleasedWhenTheyGoOrTheGameStops) {
  touch(1, host->leftButton);
  touch(2, host->jumpButton);
  // Taken now, because hiding the controls sets the button pointers to null.
  runtime::Point where = centre(host->leftButton);
  raise(GameEvent::HIDE_CONTROL);
  EXPECT_EQ(host->currentFrame(), 3);
  EXPECT_EQ(host->leftButton, nullptr);
  EXPECT_EQ(keys.keys, (Keys{"down 37", "down 38", "up 37", "up 38"}));
  stage->touchEnd(1, where.x, where.y);
  EXPECT_EQ(keys.keys.size(), 4u);  // the fingers that held them end nothing more

  raise(GameEvent::SHOW_CONTROL);
  keys.keys.clear();
  touch(3, host->rightButton);
  raise(GameEvent::STOP_GAME);
  EXPECT_EQ(keys.keys, (Keys{"down 39", "up 39"}));
  lift(3, host->rightButton);
  // Resuming does not press the key again for a finger that had been holding it.
  raise(GameEvent::RESUME_GAME);
  EXPECT_EQ(keys.keys, (Keys{"down 39", "up 39"}));
}

TEST_F(TouchButtons, EachVisitToFrameFourBindsTheButtonsOnce) {
  // Holding the old button keeps its memory in use, so a new button cannot get the same address
  // and the later comparison is reliable.
  auto first = host->leftButton;
  raise(GameEvent::SHOW_CONTROL);  // already there: nothing is bound again
  EXPECT_EQ(host->leftButton, first);
  touch(1, host->leftButton);
  lift(1, host->leftButton);
  EXPECT_EQ(keys.keys, (Keys{"down 37", "up 37"}));

  raise(GameEvent::HIDE_CONTROL);
  raise(GameEvent::SHOW_CONTROL);
  EXPECT_NE(host->leftButton, first);  // fresh buttons on every entry
  keys.keys.clear();
  touch(1, host->leftButton);
  lift(1, host->leftButton);
  EXPECT_EQ(keys.keys, (Keys{"down 37", "up 37"}));
}

// A finger in the window as SDL reports it: as finger events, and again as mouse events made from
// the touch. A finger that slides off its button ends the press there, not when it lifts.
TEST_F(TouchButtons, AFingerSlidingOffItsButtonInTheWindowReleasesItsKeyAtOnce) {
  runtime::DesktopHost window(*stage);  // not opened: window px are stage px
  const runtime::Point on = centre(host->rightButton);
  const runtime::Point off{on.x, on.y - 250};
  auto finger = [&](Uint32 type, runtime::Point p) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = 7;
    // SDL reports finger positions as fractions of the window from 0 to 1, while mouse events
    // carry pixels; hence the division here and none below.
    e.tfinger.x = static_cast<float>(p.x / stage->stageWidth());
    e.tfinger.y = static_cast<float>(p.y / stage->stageHeight());
    window.handleEvent(e);
  };
  auto mouse = [&](Uint32 type, runtime::Point p) {
    SDL_Event e{};
    e.type = type;
    // Motion and button data are separate members of the SDL_Event union, so the one that matches
    // the type has to be filled.
    if (type == SDL_MOUSEMOTION) {
      // SDL marks mouse events made from a touch with this id, which lets a receiver tell them
      // from a real mouse.
      e.motion.which = SDL_TOUCH_MOUSEID;
      e.motion.x = static_cast<Sint32>(p.x);
      e.motion.y = static_cast<Sint32>(p.y);
    } else {
      e.button.which = SDL_TOUCH_MOUSEID;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = static_cast<Sint32>(p.x);
      e.button.y = static_cast<Sint32>(p.y);
    }
    window.handleEvent(e);
  };
  finger(SDL_FINGERDOWN, on);
  mouse(SDL_MOUSEMOTION, on);
  mouse(SDL_MOUSEBUTTONDOWN, on);
  // The finger event and its mouse copy both arrived, yet the key goes down once.
  EXPECT_EQ(keys.keys, Keys{"down 39"});
  finger(SDL_FINGERMOTION, off);
  mouse(SDL_MOUSEMOTION, off);
  // The release is already here, before SDL_FINGERUP is sent.
  EXPECT_EQ(keys.keys, (Keys{"down 39", "up 39"}));
  finger(SDL_FINGERUP, off);
  mouse(SDL_MOUSEBUTTONUP, off);
  EXPECT_EQ(keys.keys, (Keys{"down 39", "up 39"}));
  EXPECT_FALSE(host->rightEventButton->held());
}
