/*
 * Turns a pointer press into a push movement and two events. Input from either render path ends in
 * pressButton, which takes the shared flag, starts a reversing tween on the sinking container and
 * raises PRESSED. The end of that tween calls trigger, which releases the flag and raises
 * TRIGGERED. Disposal during a press has to release the flag itself, because it removes the tween
 * that would have done so.
 */
#include "script/menu/components/buttons/GameButton.h"

#include "runtime/MouseEvent.h"
#include "runtime/ProcessState.h"
#include "runtime/TouchEvent.h"
#include "runtime/gpu/GpuTouch.h"
#include "runtime/gpu/GpuTouchEvent.h"
#include "script/menu/components/MenuArt.h"
#include "script/menu/components/buttons/ButtonEvent.h"
#include "tavik/platform/display/objects/TK_GpuContainer.h"
#include "tavik/platform/display/views/TK_SpriteView.h"
#include "tavik/platform/media/TK_SoundPlayer.h"
#include "tavik/platform/tweener/TK_Tweener.h"

namespace script {
namespace {
// The flag is static and would outlive the buttons of a game that is reset, so a reset of the game
// layer clears it.
[[maybe_unused]] const bool resetRegistered =
    runtime::ProcessState::addReset(runtime::ProcessState::Layer::Game, [] { GameButton::isPressed = false; });
}  // namespace

GameButton::GameButton(const runtime::ClassInfo* iconClass, std::string size, int color, bool build)
    : color_(color), size_(std::move(size)) {
  enabled_ = true;
  if (!build) return;
  init();
  // Must follow init(), which creates the container that the icon goes into.
  if (iconClass) setIcon(tavik::TK_SpriteView::create(*iconClass, true));
}

GameButton::~GameButton() {
  if (!disposed) GameButton::dispose();
}

void GameButton::init() {
  buttonBack = createClipView(MenuArt::picture("GreenButtonBack", 5), true);
  container = createViewContainer();
  buttonTop = container->createClipView(MenuArt::picture("GreenButtonTop", 5), true);
  buttonBack->stop();
  buttonTop->stop();
  showFrame(color_);
  if (size_ == "small") {
    scaleFactor_ = SMALL_SCALE;
  } else if (size_ == "medium") {
    scaleFactor_ = MEDIUM_SCALE;
  } else if (size_ == "large") {
    scaleFactor_ = LARGE_SCALE;
  }
  // The clips are scaled, not the container, so an icon keeps its own size.
  buttonBack->setScale(scaleFactor_);
  buttonTop->setScale(scaleFactor_);
  initEvents();
}

void GameButton::initEvents() {
  if (gpuMode) {
    if (buttonBack && buttonBack->gpuView) buttonBack->gpuView->setTouchable(true);
    // Keeps the top clip and the icon from taking touches, so that they reach the back clip, the
    // one onTouch asks about.
    if (container && container->gpuView) container->gpuView->setTouchable(false);
    gpuContainer->addEventListener(runtime::GpuTouchEvent::TOUCH, runtime::delegate<&GameButton::onTouch>(this));
    return;
  }
  bmdContainer->setMouseChildren(false);
  bmdContainer->addEventListener(runtime::MouseEvent::MOUSE_OVER,
                                 runtime::delegate<&GameButton::handleOver>(this));
  bmdContainer->addEventListener(runtime::MouseEvent::MOUSE_OUT,
                                 runtime::delegate<&GameButton::handleOut>(this));
  bmdContainer->addEventListener(runtime::MouseEvent::MOUSE_DOWN,
                                 runtime::delegate<&GameButton::handleDown>(this));
  bmdContainer->addEventListener(runtime::TouchEvent::TOUCH_BEGIN,
                                 runtime::delegate<&GameButton::handleDown>(this));
}

void GameButton::onTouch(runtime::Event& event) {
  auto* touch = dynamic_cast<runtime::GpuTouchEvent*>(&event);
  if (touch && buttonBack && buttonBack->gpuView && touch->getTouch(buttonBack->gpuView.get(), runtime::GpuTouchPhase::BEGAN))
    pressButton();
}

void GameButton::dispose() {
  if (disposed) {
    tavik::TK_ViewContainer::dispose();
    return;
  }
  // The tween goes first: its target is about to be disposed and its callback points to this
  // button.
  if (container) tavik::TK_Tweener::global().remove(container);
  // Only the button that is inside a press releases the flag; an idle one being disposed must not
  // end another button's press.
  if (pressing_) {
    pressing_ = false;
    isPressed = false;
  }
  MenuArt::disposeChildren(container);
  MenuArt::disposeChildren(this);
  buttonBack = nullptr;
  container = nullptr;
  buttonTop = nullptr;
  tavik::TK_ViewContainer::dispose();
}

void GameButton::pressButton() {
  // A null container marks a disposed button, which can no longer be pressed.
  if (isPressed || !container) return;
  // Set before PRESSED is raised, so a listener that presses another button is ignored.
  isPressed = true;
  pressing_ = true;
  // The depth follows the button's size: a small one sinks 7 × 0.57 = 3.99 px, a large one 7 px.
  tavik::TK_Tweener::global().addTween(container, {{"y", PUSH_DEEP * scaleFactor_}},
                                       {.time = TWEEN_TIME, .reverse = true, .onReverseComplete = [this] { trigger(); }});
  dispatchEvent(ButtonEvent(ButtonEvent::PRESSED));
  tavik::TK_SoundPlayer::play("MenuButton");
}

void GameButton::trigger() {
  // Released before the event, so a listener of TRIGGERED can already start the next press.
  pressing_ = false;
  isPressed = false;
  dispatchEvent(ButtonEvent(ButtonEvent::TRIGGERED));
}

void GameButton::setIcon(tavik::TK_View* view) {
  container->addView(view);
  if (gpuMode && view->gpuView) view->gpuView->setTouchable(false);
}

void GameButton::onMouseOver() {
  if (bmdView) bmdView->setColorTransform(FILTER);
}

void GameButton::onMouseOut() {
  if (bmdView) bmdView->setColorTransform(NO_FILTER);
}

void GameButton::setSelected(bool v) {
  selected_ = v;
  showFrame(v ? 2 : color_);
}

void GameButton::setEnabled(bool v) {
  enabled_ = v;
  showFrame(v ? color_ : 5);
}

void GameButton::showFrame(int frame) {
  // Frames count from 1, so a colour of 0 or less shows frame 1.
  if (frame < 1) frame = 1;
  if (buttonBack) buttonBack->gotoAndStop(static_cast<std::uint32_t>(frame));
  if (buttonTop) buttonTop->gotoAndStop(static_cast<std::uint32_t>(frame));
}

}  // namespace script
