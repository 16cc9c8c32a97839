/*
 * Plays the banner, interstitial and video networks on the stage itself, with test pictures and a
 * card of buttons that choose the outcome. `install` registers one object per network under the
 * class name of the real extension. A load marks its ad ready at a later poll, a show puts up a
 * card, and the clicked button takes it down and posts the matching notice. Results go through a
 * SimulatedNotices queue, so listeners hear of them after the call that caused them has returned.
 */
#include "Harlo/SimulatedAds.h"

#include "runtime/Application.h"
#include "runtime/Errors.h"
#include "runtime/FramePollers.h"
#include "runtime/Log.h"
#include "runtime/MouseEvent.h"
#include "runtime/Stage.h"
#include "runtime/TextField.h"
#include "runtime/VectorClip.h"
#include "runtime/extensions/ExtensionEvent.h"
#include "runtime/extensions/NativeExtensions.h"

namespace harlo {

using runtime::AdNetwork;
using runtime::delegate;
using runtime::VideoAds;

namespace {

constexpr double kPanelW = 560, kPanelH = 320, kButtonW = 150, kButtonH = 46, kButtonGap = 24;

// A picture of the library, or nothing (traced) when its file is missing.
std::shared_ptr<runtime::VectorClip> picture(const char* symbol) {
  // Callers test for null and carry on, so an ad without its artwork still shows its labels and
  // takes clicks.
  try {
    return runtime::VectorClip::create(symbol);
  } catch (const runtime::Error& e) {
    runtime::trace(std::string("SimulatedAds: ") + e.what());
    return nullptr;
  }
}

std::shared_ptr<runtime::TextField> label(const std::string& text, double size, std::uint32_t color, double x, double y,
                                          double w, double h) {
  auto t = std::make_shared<runtime::TextField>();
  runtime::TextFormat f;
  f.size = size;
  f.bold = true;
  f.color = color;
  f.align = runtime::TextAlign::Center;
  t->setDefaultTextFormat(f);
  t->setSelectable(false);
  t->setX(x);
  t->setY(y);
  t->setWidth(w);
  t->setHeight(h);
  t->setText(text);
  return t;
}

// A phone shows a full-screen ad over the app, which sees itself go to the background while the
// ad is up and come back when it ends.
void coverApp() { runtime::Application::instance().setActive(false); }
// Runs on every button click of a card, even one that comes before the queued coverApp; that one
// then finds the card gone and does nothing.
void uncoverApp() { runtime::Application::instance().setActive(true); }

// Frame of HarloAdButton and label of each button.
int buttonFrame(const std::string& name) { return name == "fail" ? 2 : name == "skip" ? 3 : 1; }
std::string buttonLabel(const std::string& name) {
  if (name == "close") return "Close";
  if (name == "complete") return "Complete";
  if (name == "skip") return "Skip";
  return "Fail";
}

}  // namespace

// ------------------------------------------------------------------------------- registration

void SimulatedAds::install(const std::shared_ptr<runtime::Stage>& stage) {
  // The networks hold the stage weakly, so their registration does not keep it alive. Each show
  // has to lock the pointer and cope with a stage that is gone.
  std::weak_ptr<runtime::Stage> weak = stage;
  auto banner = std::make_shared<SimulatedAdNetwork>(weak);
  auto video = std::make_shared<SimulatedVideoAds>(weak);
  // The factory hands out the same captured object on every call, so its users share one banner,
  // one interstitial and one set of listeners.
  runtime::NativeExtensions::registerClass(AdNetwork::kClassName,
                                           [banner] { return std::static_pointer_cast<runtime::NativeExtension>(banner); });
  runtime::NativeExtensions::registerClass(VideoAds::kClassName,
                                           [video] { return std::static_pointer_cast<runtime::NativeExtension>(video); });
}

// An object already handed out lives on for as long as its holder keeps it.
void SimulatedAds::uninstall() {
  runtime::NativeExtensions::unregisterClass(AdNetwork::kClassName);
  runtime::NativeExtensions::unregisterClass(VideoAds::kClassName);
}

// ------------------------------------------------------------------------------------ the card

SimulatedAdScreen::SimulatedAdScreen(double width, double height, const std::string& title,
                                     const std::vector<std::string>& buttons,
                                     std::function<void(const std::string&)> onButton)
    : onButton_(std::move(onButton)) {
  graphics().beginFill(0x10131c, 0.82);
  graphics().drawRect(0, 0, width, height);
  graphics().endFill();
  auto panel = std::make_shared<runtime::Sprite>();
  panel->setX((width - kPanelW) / 2);
  panel->setY((height - kPanelH) / 2);
  if (auto art = picture("HarloAdPanel")) panel->addChild(art);
  panel->addChild(label(title, 30, 0x3a2616, 20, 60, kPanelW - 40, 44));
  panel->addChild(label("A test ad of the simulated network", 16, 0x93521f, 20, 112, kPanelW - 40, 26));
  // Width of the buttons with the gaps between them: three take 3 * 150 + 2 * 24 = 498 px, so the
  // row starts at (560 - 498) / 2 = 31. The test for an empty list matters because size() - 1 is
  // unsigned and would wrap to a huge number.
  double row = buttons.size() * kButtonW + (buttons.size() > 0 ? (buttons.size() - 1) * kButtonGap : 0);
  double x = (kPanelW - row) / 2;
  for (const std::string& name : buttons) {
    auto button = std::make_shared<runtime::Sprite>();
    button->setName(name);
    button->setMouseChildren(false);
    if (auto art = picture("HarloAdButton")) {
      art->gotoAndStop(buttonFrame(name));
      button->addChild(art);
    }
    button->addChild(label(buttonLabel(name), 18, 0xffffff, 0, 9, kButtonW, 26));
    button->setX(x);
    button->setY(kPanelH - kButtonH - 46);
    button->addEventListener(runtime::MouseEvent::CLICK, delegate<&SimulatedAdScreen::onClick>(this));
    panel->addChild(button);
    // Kept so that buttonCentre can find a button by name and the destructor can remove its
    // listener.
    buttons_.push_back(button);
    x += kButtonW + kButtonGap;
  }
  addChild(panel);
}

SimulatedAdScreen::~SimulatedAdScreen() {
  // A button can outlive the card if something else still holds it, and its listener is bound to
  // this object.
  for (auto& b : buttons_) b->removeEventListener(runtime::MouseEvent::CLICK, delegate<&SimulatedAdScreen::onClick>(this));
}

// Gives the middle of a button, (75, 23) in its own coordinates, in stage coordinates. An unknown
// name gives a default Point.
runtime::Point SimulatedAdScreen::buttonCentre(const std::string& name) const {
  for (const auto& b : buttons_)
    if (b->name() == name) return b->localToGlobal(runtime::Point{kButtonW / 2, kButtonH / 2});
  return {};
}

// The callback makes its network let go of this card while `onButton_` is still running. The
// network therefore keeps the card alive in its queue until a later poll.
void SimulatedAdScreen::onClick(runtime::Event& e) {
  auto* button = dynamic_cast<runtime::DisplayObject*>(e.currentTarget());
  if (button && onButton_) onButton_(button->name());
}

// --------------------------------------------------------------------------------- the notices

SimulatedNotices::~SimulatedNotices() {
  // Without this the poller would call into a destroyed object when work is still waiting.
  if (polling_) runtime::FramePollers::remove(delegate<&SimulatedNotices::poll>(this));
}

void SimulatedNotices::atNextPoll(std::function<void()> work) {
  queue_.push_back(std::move(work));
  // The poller is registered with the first piece of work only; later pieces join the same queue
  // and run in the order they were added.
  if (!polling_) {
    polling_ = true;
    runtime::FramePollers::add(delegate<&SimulatedNotices::poll>(this));
  }
}

void SimulatedNotices::post(const std::string& type, const std::string& kind, int code, const std::string& message) {
  // The arguments are captured by value because the event is built and sent only at the poll, when
  // the caller's strings may be gone.
  atNextPoll([this, type, kind, code, message] {
    runtime::ExtensionEvent e(type, {}, kind, code, message);
    target_.dispatchEvent(e);
  });
}

void SimulatedNotices::poll() {
  // The flag is cleared and the queue emptied before any work runs. Work that queues more work
  // thus registers the poller anew, and the addition waits for another poll instead of extending
  // this loop.
  polling_ = false;
  runtime::FramePollers::remove(delegate<&SimulatedNotices::poll>(this));
  std::deque<std::function<void()>> due;
  due.swap(queue_);
  // A listener may destroy the owner of this queue. The token and `due` are locals, so they can
  // still be read then; the rest of the work is dropped, since it refers to the destroyed object.
  auto alive = target_.lifeToken();
  for (auto& work : due) {
    if (!*alive) return;
    work();
  }
}

// ----------------------------------------------------------------------- banner and interstitial

SimulatedAdNetwork::SimulatedAdNetwork(std::weak_ptr<runtime::Stage> stage) : stage_(std::move(stage)) {}

// The stage shares ownership of the banner and the card, so both would stay visible after the
// network is gone, and the card's callback would point at a destroyed object.
SimulatedAdNetwork::~SimulatedAdNetwork() {
  if (banner_ && banner_->parent()) banner_->parent()->removeChild(banner_.get());
  if (screen_ && screen_->parent()) screen_->parent()->removeChild(screen_.get());
}

void SimulatedAdNetwork::init(const std::string&) { runtime::trace("SimulatedAds: banner network started"); }

void SimulatedAdNetwork::createBanner(const std::string&) {
  // A repeated call keeps the first banner with its position and loaded state.
  if (banner_) return;
  banner_ = std::make_shared<runtime::Sprite>();
  banner_->setName("simulatedBanner");
  banner_->setMouseChildren(false);
  if (auto art = picture("HarloAdBanner")) banner_->addChild(art);
  banner_->addChild(label("TEST BANNER", 18, 0x93521f, 48, 12, 224, 28));
}

void SimulatedAdNetwork::loadBanner() {
  if (!banner_) return;
  // Queued ahead of the notice, so a listener for AD_LOADED finds the banner already loaded and,
  // if visible, on the stage.
  notices_.atNextPoll([this] {
    bannerLoaded_ = true;
    updateBanner();
  });
  notices_.post(AD_LOADED, BANNER);
}

// Showing and loading may come in either order: updateBanner puts the banner up once both have
// happened.
void SimulatedAdNetwork::setBannerVisible(bool visible) {
  bannerVisible_ = visible;
  updateBanner();
}

void SimulatedAdNetwork::setBannerPosition(double x, double y) {
  // A position given before createBanner is not remembered.
  if (!banner_) return;
  banner_->setX(x);
  banner_->setY(y);
}

// Brings the stage in line with the flags. A hidden banner is taken off the stage, not merely made
// invisible, and a second call while it is shown raises it to the top again.
void SimulatedAdNetwork::updateBanner() {
  if (!banner_) return;
  auto stage = stage_.lock();
  bool show = bannerLoaded_ && bannerVisible_ && stage;
  if (show) {
    stage->addChild(banner_);  // on top of what stands there now
  } else if (banner_->parent()) {
    banner_->parent()->removeChild(banner_.get());
  }
}

void SimulatedAdNetwork::createInterstitial(const std::string&) { hasInterstitial_ = true; }

void SimulatedAdNetwork::loadInterstitial() {
  if (!hasInterstitial_) return;
  notices_.atNextPoll([this] { interstitialReady_ = true; });
  notices_.post(AD_LOADED, INTERSTITIAL);
}

void SimulatedAdNetwork::showInterstitial() {
  auto stage = stage_.lock();
  // Fails when nothing has been loaded, the stage is gone or a card is already up. The caller
  // learns of it by a notice with code 1 at a poll, not from this call.
  if (!interstitialReady_ || !stage || screen_) {
    notices_.post(AD_FAILED, INTERSTITIAL, 1, "no interstitial is ready");
    return;
  }
  // One load pays for one show; the next needs another loadInterstitial.
  interstitialReady_ = false;
  screen_ = std::make_shared<SimulatedAdScreen>(stage->stageWidth(), stage->stageHeight(), "Test interstitial",
                                                std::vector<std::string>{"close", "fail"},
                                                [this](const std::string& name) { onScreenButton(name); });
  stage->addChild(screen_);
  // The app goes inactive only at the poll, after the caller of this method has finished. The card
  // is tested again because a click may have closed it in the meantime. AD_OPENED is queued behind
  // this step and so follows it.
  notices_.atNextPoll([this] {
    if (screen_) coverApp();
  });
  notices_.post(AD_OPENED, INTERSTITIAL);
}

void SimulatedAdNetwork::onScreenButton(const std::string& name) {
  if (!screen_) return;
  // Moving the pointer out leaves `screen_` null at once, so a second click is ignored, a cover
  // still waiting does nothing and a new show is not blocked by this card.
  std::shared_ptr<SimulatedAdScreen> screen = std::move(screen_);
  if (screen->parent()) screen->parent()->removeChild(screen.get());
  // The app is active again before the outcome is posted, so listeners hear of the closing in a
  // resumed app.
  uncoverApp();
  if (name == "fail")
    notices_.post(AD_FAILED, INTERSTITIAL, 2, "the test interstitial failed");
  else
    notices_.post(AD_CLOSED, INTERSTITIAL);
  notices_.atNextPoll([screen] {});  // the card lives until its click has returned
}

// ----------------------------------------------------------------------------------------- video

SimulatedVideoAds::SimulatedVideoAds(std::weak_ptr<runtime::Stage> stage) : stage_(std::move(stage)) {}

SimulatedVideoAds::~SimulatedVideoAds() {
  // The card's callback captures this object, so the card must not stay on the stage and take
  // clicks.
  if (screen_ && screen_->parent()) screen_->parent()->removeChild(screen_.get());
}

void SimulatedVideoAds::setGameId(const std::string&) {
  hasGame_ = true;
  getReady();
}

void SimulatedVideoAds::getReady() {
  // `hasGame_` is read at the poll, not now: a call made shortly before setGameId still leads to a
  // ready video.
  notices_.atNextPoll([this] { ready_ = hasGame_; });
}

void SimulatedVideoAds::show() {
  auto stage = stage_.lock();
  // Unlike the interstitial, a refused video is only traced and posts no notice, so a caller gets
  // no event to wait for.
  if (!ready_ || !stage || screen_) {
    runtime::trace("SimulatedAds: no video is ready");
    return;
  }
  // A video is used up by its show; onScreenButton asks for the next one.
  ready_ = false;
  screen_ = std::make_shared<SimulatedAdScreen>(stage->stageWidth(), stage->stageHeight(), "Test video",
                                                std::vector<std::string>{"complete", "skip", "fail"},
                                                [this](const std::string& name) { onScreenButton(name); });
  stage->addChild(screen_);
  // As with the interstitial, the app is covered at the poll and only if the card is still up;
  // VIDEO_STARTED comes after it.
  notices_.atNextPoll([this] {
    if (screen_) coverApp();
  });
  notices_.post(VIDEO_STARTED);
}

void SimulatedVideoAds::onScreenButton(const std::string& name) {
  if (!screen_) return;
  std::shared_ptr<SimulatedAdScreen> screen = std::move(screen_);
  if (screen->parent()) screen->parent()->removeChild(screen.get());
  uncoverApp();
  // Only "complete" reports a finished video. Skip and fail both arrive as VIDEO_CLOSED and differ
  // in the code, 0 for a skip and 2 for a failure, and in the message.
  if (name == "complete")
    notices_.post(VIDEO_COMPLETED);
  else
    notices_.post(VIDEO_CLOSED, {}, name == "fail" ? 2 : 0, name == "fail" ? "the test video failed" : "skipped");
  // Holds the card until a later poll, because the callback now running is stored inside it.
  notices_.atNextPoll([screen] {});
  // Queued behind the outcome notice, so the next video becomes ready by this call only after
  // listeners have heard the result. A listener that wants another video should show it later, not
  // from within that notice.
  getReady();
}

}  // namespace harlo
