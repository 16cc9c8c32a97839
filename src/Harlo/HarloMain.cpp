/*
 * Hosts the game movie on a phone-style stage, with a mask, a stretch, touch buttons, remote
 * configuration, ads and a retirement check. startUp() runs once a stage is there; from then on
 * the movie load and the configuration request proceed independently. The movie's completion moves
 * the timeline to frame 2, while the request's end, good or bad, creates the ad manager on phones.
 * Stopping and resuming from the application and from ads both travel as stage events, so one pair
 * of handlers controls frame rate and volume.
 */
#include "Harlo/HarloMain.h"

#include <algorithm>

#include "Harlo/AdMgr.h"
#include "Harlo/EventButton.h"
#include "Harlo/GameEvent.h"
#include "Harlo/MoreGame.h"
#include "Harlo/os.h"
#include "runtime/Application.h"
#include "runtime/Errors.h"
#include "runtime/HttpEvents.h"
#include "runtime/Log.h"
#include "runtime/MovieLoader.h"
#include "runtime/ProcessState.h"
#include "runtime/SharedObject.h"
#include "runtime/Sound.h"
#include "runtime/Stage.h"
#include "runtime/UrlLoader.h"
#include "runtime/VectorClip.h"
#include "runtime/extensions/AnalyticsStartup.h"
#include "runtime/extensions/NativeAlert.h"
#include "runtime/extensions/NativeExtensions.h"

namespace harlo {

using runtime::delegate;
using runtime::Event;

runtime::Stage* HarloMain::gameStage = nullptr;
std::unique_ptr<AdMgr> HarloMain::adMgr;

namespace {

// Registered during static initialisation; it clears the process-wide pointers so that another run
// in the same process does not start with the last one's manager or stage.
[[maybe_unused]] const bool resetRegistered = runtime::ProcessState::addReset(runtime::ProcessState::Layer::Game, [] {
  HarloMain::adMgr.reset();
  HarloMain::gameStage = nullptr;
});

// Also serves as the sign that the game is running: onStopGame() saves the volume only at this
// rate.
constexpr double kRunningRate = 60;
constexpr std::size_t kMaxConfigBytes = 1024 * 1024;
constexpr double kButtonInset = 72;    // from the stage's side to a button's centre, px
constexpr double kButtonStep = 114;    // from the left button to the right one, px
constexpr double kButtonFromFoot = 78;  // from the stage's foot to the buttons' centres, px

// One touch button: its picture (or, without the art, a plain disc) taking input as one piece.
std::shared_ptr<runtime::Sprite> makeButton(const char* symbol, const char* name, double x, double y) {
  auto button = std::make_shared<runtime::Sprite>();
  button->setName(name);
  button->setMouseChildren(false);
  try {
    // Missing art raises an error here, which is caught so that the button still works.
    button->addChild(runtime::VectorClip::create(symbol));
  } catch (const runtime::Error& e) {
    runtime::trace(std::string("Harlo: ") + e.what() + "; the button is drawn plain");
    button->graphics().beginFill(0xFFFFFF, 0.4);
    // Spans -44 to 44 on both axes, so the position set below is the centre of the 88 px shape.
    button->graphics().drawRect(-44, -44, 88, 88);
    button->graphics().endFill();
  }
  button->setX(x);
  button->setY(y);
  return button;
}

}  // namespace

HarloMain::HarloMain(ShellSettings settings) : settings_(std::move(settings)) {
  // The manager is static, so one left by an earlier shell is dropped before this one starts.
  adMgr.reset();
  saveDataObject = runtime::SharedObject::getLocal(SOUND_STORE);
  mc = std::make_shared<runtime::Sprite>();
  mc->setName("mc");
  mc->graphics().beginFill(0xFFFFFF);
  mc->graphics().drawRect(0, 0, kStageWidth, kStageHeight);
  mc->graphics().endFill();
  mc->setVisible(false);  // only its shape counts: it masks the game and is never seen itself
  mc->setMouseEnabled(false);
  moreGameMC = std::make_shared<runtime::Sprite>();
  moreGameMC->setName("moreGameMC");
  addChild(mc);
  addChild(moreGameMC);
  frame1Script();
  // startUp() needs the stage; without one, it waits for the event that brings it.
  if (stage())
    startUp();
  else
    addEventListener(Event::ADDED_TO_STAGE, delegate<&HarloMain::onAddedToStage>(this));
}

HarloMain::~HarloMain() {
  removeEventListener(Event::ADDED_TO_STAGE, delegate<&HarloMain::onAddedToStage>(this));
  if (stretchPending_) removeEventListener(Event::ENTER_FRAME, delegate<&HarloMain::onStretchFrame>(this));
  if (listeningApp_) {
    auto& app = runtime::Application::instance();
    app.removeEventListener(Event::ACTIVATE, delegate<&HarloMain::onActivate>(this));
    app.removeEventListener(Event::DEACTIVATE, delegate<&HarloMain::onDeactivate>(this));
  }
  // `stage_` is null if startUp() never ran, so it is tested before the token.
  if (stage_ && *stageAlive_) {
    stage_->removeEventListener(GameEvent::STOP_GAME, delegate<&HarloMain::onStopGame>(this));
    stage_->removeEventListener(GameEvent::RESUME_GAME, delegate<&HarloMain::onResumeGame>(this));
  }
  if (alert_) alert_->removeEventListener(runtime::NativeAlert::BUTTON_PRESSED, delegate<&HarloMain::onAlertButton>(this));
  leftEventButton.reset();
  rightEventButton.reset();
  jumpEventButton.reset();
  adMgr.reset();
  // Cleared only when it is this shell's stage, so a pointer set by another shell is kept.
  if (gameStage == stage_) gameStage = nullptr;
  moreGame_.reset();
  gameEvent_.reset();
  // The loader's listeners point at this object, so the request is closed before the object goes.
  if (configLoader_) configLoader_->close();
  if (gameLoader_) {
    gameLoader_->removeEventListener(Event::COMPLETE, delegate<&HarloMain::loadComplete>(this));
    // loadComplete() put the loader on the stage rather than inside this object, so it would stay
    // there unless removed here.
    if (auto* parent = gameLoader_->parent()) parent->removeChild(gameLoader_.get());
  }
}

std::shared_ptr<runtime::DisplayObject> HarloMain::gameMovie() const {
  return gameLoader_ ? gameLoader_->content() : nullptr;
}

void HarloMain::onAddedToStage(Event&) {
  if (!started_) startUp();
}

void HarloMain::startUp() {
  started_ = true;
  // The pointer and its token come first, since the calls below dereference them.
  stage_ = stage();
  stageAlive_ = stage_->lifeToken();
  gameStage = stage_;
  removeEventListener(Event::ADDED_TO_STAGE, delegate<&HarloMain::onAddedToStage>(this));
  // EventButton tells fingers apart by touch point id, so touch point input is asked for before
  // any button exists.
  stage_->setTouchPointInput(true);
  if (os::isMobile()) {
    if (auto analytics = runtime::NativeExtensions::find<runtime::AnalyticsStartup>(runtime::AnalyticsStartup::kClassName))
      analytics->start();
    else
      runtime::trace("Harlo: no analytics on this system");
  }
  initAppEvent();
  gameEvent_ = std::make_unique<GameEvent>(*stage_, *this);
  // With no address this ends within the call and may create the ad manager at once, so the stage
  // listeners are already in place.
  GameConfig();
  const runtime::Value* isDie = saveDataObject->data().get("isDie");
  // A mark saved by an earlier run raises the alert without waiting for a reply, so it works
  // offline too. The movie is loaded all the same.
  if (isDie && isDie->asBool()) alertCloseGame();
  gameLoader_ = std::make_shared<runtime::MovieLoader>();
  gameLoader_->addEventListener(Event::COMPLETE, delegate<&HarloMain::loadComplete>(this));
  gameLoader_->load(settings_.gameMovieClass);
}

void HarloMain::initAppEvent() {
  auto& app = runtime::Application::instance();
  app.addEventListener(Event::ACTIVATE, delegate<&HarloMain::onActivate>(this));
  app.addEventListener(Event::DEACTIVATE, delegate<&HarloMain::onDeactivate>(this));
  listeningApp_ = true;
  stage_->addEventListener(GameEvent::STOP_GAME, delegate<&HarloMain::onStopGame>(this));
  stage_->addEventListener(GameEvent::RESUME_GAME, delegate<&HarloMain::onResumeGame>(this));
}

void HarloMain::raise(const char* type) {
  if (!stage_ || !*stageAlive_) return;
  Event e(type);
  stage_->dispatchEvent(e);
}

void HarloMain::onActivate(Event&) { raise(GameEvent::RESUME_GAME); }
void HarloMain::onDeactivate(Event&) { raise(GameEvent::STOP_GAME); }

void HarloMain::onStopGame(Event&) {
  // Held keys go up before the frame rate drops, so the game does not resume with a key stuck
  // down.
  releaseButtons();
  runtime::SoundTransform mix = runtime::SoundMixer::soundTransform();
  // A second stop must not save the muted volume. At 0.8, an ad's stop saves 0.8 and mutes; the
  // application then going to the background finds rate 0 and saves nothing, so resuming restores
  // 0.8.
  if (stage_->frameRate() == kRunningRate) {
    saveDataObject->data()["volume"] = mix.volume;
    saveDataObject->flush();
  }
  mix.volume = 0;
  runtime::SoundMixer::setSoundTransform(mix);
  stage_->setFrameRate(0);
}

void HarloMain::onResumeGame(Event&) {
  // An ad can end while the application is in the background; the game then waits for onActivate()
  // to raise the event again.
  if (!runtime::Application::instance().active()) {
    runtime::trace("Harlo: the application is in the background; the game stays stopped");
    return;
  }
  stage_->setFrameRate(kRunningRate);
  const runtime::Value* volume = saveDataObject->data().get("volume");
  // With no number saved, the current mix is left as it is.
  if (volume && volume->isNumber()) {
    runtime::SoundTransform mix = runtime::SoundMixer::soundTransform();
    mix.volume = volume->asNumber();
    runtime::SoundMixer::setSoundTransform(mix);
  }
}

void HarloMain::loadComplete(Event&) {
  gameLoader_->removeEventListener(Event::COMPLETE, delegate<&HarloMain::loadComplete>(this));
  gameLoader_->setX(0);
  gameLoader_->setY(0);
  // Index 0 puts the game beneath everything else on the stage, so the shell's buttons are drawn
  // above it.
  stage_->addChildAt(gameLoader_, 0);
  if (auto root = gameMovie()) root->setMask(mc);
  gotoAndStop(2);
}

void HarloMain::onStretchFrame(Event&) {
  // Runs for one frame only: it removes itself, and the cleared flag tells the destructor there is
  // nothing left to remove.
  stretchPending_ = false;
  removeEventListener(Event::ENTER_FRAME, delegate<&HarloMain::onStretchFrame>(this));
  // Only the horizontal scale changes; the height keeps its scale.
  if (auto root = gameMovie()) root->setScaleX(kStretchedWidth / kGameWidth);
}

// ------------------------------------------------------------------------------- the timeline

void HarloMain::gotoAndStop(int frame) {
  // Out-of-range frames are pulled to the nearest end, so 0 becomes 1.
  frame = std::clamp(frame, 1, kFrames);
  // Without this, a repeated request for frame 4 would build a second set of buttons over the
  // first.
  if (frame == frame_) return;
  if (frame_ == 4) removeButtons();
  frame_ = frame;
  // The buttons must exist before frame4Script() binds keys to them. Frame 3 has no script: it is
  // simply the state without buttons.
  if (frame == 4) addButtons();
  if (frame == 1) frame1Script();
  if (frame == 2) frame2Script();
  if (frame == 4) frame4Script();
}

void HarloMain::frame1Script() {}

void HarloMain::frame2Script() {
  // The stretch waits for the next frame event; the flag lets the destructor withdraw the listener
  // if that never comes.
  stretchPending_ = true;
  addEventListener(Event::ENTER_FRAME, delegate<&HarloMain::onStretchFrame>(this));
}

void HarloMain::frame4Script() {
  // Falls back to the display list's stage when startUp() has not run; one of the two must exist.
  // Each binding uses one number as both character and key code.
  runtime::Stage& s = stage_ ? *stage_ : *stage();
  leftEventButton = std::make_unique<EventButton>(leftButton, s, 37, 37);
  rightEventButton = std::make_unique<EventButton>(rightButton, s, 39, 39);
  jumpEventButton = std::make_unique<EventButton>(jumpButton, s, 38, 38);
}

void HarloMain::addButtons() {
  // On a 936 x 525 stage the centres lie at y = 525 - 78 = 447, with x = 72 for left, 72 + 114 =
  // 186 for right and 936 - 72 = 864 for jump.
  double w = stage_ ? stage_->stageWidth() : kStageWidth;
  double y = (stage_ ? stage_->stageHeight() : kStageHeight) - kButtonFromFoot;
  leftButton = makeButton("HarloTouchLeft", "leftButton", kButtonInset, y);
  rightButton = makeButton("HarloTouchRight", "rightButton", kButtonInset + kButtonStep, y);
  jumpButton = makeButton("HarloTouchJump", "jumpButton", w - kButtonInset, y);
  addChild(leftButton);
  addChild(rightButton);
  addChild(jumpButton);
}

void HarloMain::releaseButtons() {
  // The bindings are null outside frame 4, and stop events can come at any time.
  for (auto* b : {leftEventButton.get(), rightEventButton.get(), jumpEventButton.get()})
    if (b) b->release();
}

void HarloMain::removeButtons() {
  // Comes before the resets because destroying a binding sends no key up.
  releaseButtons();
  leftEventButton.reset();
  rightEventButton.reset();
  jumpEventButton.reset();
  for (auto* b : {&leftButton, &rightButton, &jumpButton}) {
    // Only a button that is still a child of this object is removed from it; the reference is
    // dropped either way.
    if (*b && (*b)->parent() == this) removeChild(b->get());
    b->reset();
  }
}

// ---------------------------------------------------------------- configuration and retirement

void HarloMain::GameConfig() {
  configLoader_ = std::make_unique<runtime::UrlLoader>();
  configLoader_->addEventListener(Event::COMPLETE, delegate<&HarloMain::onLoaderJsonComplete>(this));
  configLoader_->addEventListener(runtime::ErrorEvent::IO_ERROR, delegate<&HarloMain::onLoaderJsonError>(this));
  configLoader_->addEventListener(runtime::ErrorEvent::SECURITY_ERROR, delegate<&HarloMain::onLoaderJsonError>(this));
  runtime::UrlRequest request;
  request.url = settings_.configUrl();
  request.timeoutMs = settings_.configTimeoutMs;
  request.maxResponseBytes = kMaxConfigBytes;
  // No request is sent, but configEnd() must still run, as it is what creates the ad manager.
  if (request.url.empty()) {
    runtime::trace("Harlo: no configuration address on this system; running without a configuration");
    configEnd(nullptr);
    return;
  }
  configLoader_->load(request);
}

void HarloMain::onLoaderJsonComplete(Event&) {
  std::optional<ShellConfig> document = ShellConfig::read(configLoader_->data());
  if (!document) {
    runtime::trace("Harlo: the configuration reply (" + std::to_string(configLoader_->data().size()) +
                   " bytes) is not a JSON object");
    configEnd(nullptr);
    return;
  }
  runtime::trace("Harlo: configuration received (" + std::to_string(configLoader_->data().size()) + " bytes)");
  // Kept in a member so that the pointer handed to configEnd() refers to storage that outlives
  // this handler.
  config_ = std::move(document);
  configEnd(&*config_);
}

void HarloMain::onLoaderJsonError(Event& e) {
  auto* err = dynamic_cast<runtime::ErrorEvent*>(&e);
  runtime::trace("Harlo: the configuration request failed: " + (err ? err->text : std::string()));
  configEnd(nullptr);
}

void HarloMain::configEnd(const ShellConfig* document) {
  // Only the first outcome counts; a second one would replace the ad manager and More Game objects
  // already in use.
  if (configEnded_) return;
  configEnded_ = true;
  if (document) {
    moreGame_ = std::make_unique<MoreGame>(moreGameMC, *document, settings_);
    checkGameLive(*document);
  }
  // Outside the document test on purpose: a failed request still gives phones an ad manager, built
  // from the settings alone.
  if (os::isMobile() && stage_) adMgr = std::make_unique<AdMgr>(*stage_, document, settings_);
}

void HarloMain::checkGameLive(const ShellConfig& document) {
  // An empty id proves nothing either way, so an earlier retirement mark is neither set nor
  // cleared.
  if (document.bundleID.empty()) {
    runtime::trace("Harlo: the configuration names no valid bundleID; the version stays as it was");
    return;
  }
  if (document.bundleID != runtime::Application::instance().applicationId) {
    saveDataObject->data()["isDie"] = true;
    // The document's id is saved beside the mark, so onAlertButton() can find the store page even
    // in a later run without a reply.
    saveDataObject->data()["appID"] = document.bundleID;
    // Written out before the alert, whose button ends the program.
    saveDataObject->flush();
    alertCloseGame();
  } else {
    // A matching id lifts an earlier mark, so the next start raises no alert.
    saveDataObject->data()["isDie"] = false;
    saveDataObject->flush();
  }
}

void HarloMain::alertCloseGame() {
  // Looked up on first use and then kept, so the button listener is added once even if the alert
  // is raised both at start-up and after the reply.
  if (!alert_) {
    alert_ = runtime::NativeExtensions::find<runtime::NativeAlert>(runtime::NativeAlert::kClassName);
    if (!alert_) {
      runtime::trace("Harlo: no alert on this system; the version is retired without one");
      // The saved mark stays, but nothing here stops the game.
      return;
    }
    alert_->addEventListener(runtime::NativeAlert::BUTTON_PRESSED, delegate<&HarloMain::onAlertButton>(this));
  }
  alert_->show(kAlertTitle, kAlertMessage, kAlertButton);
}

void HarloMain::onAlertButton(Event&) {
  const runtime::Value* appId = saveDataObject->data().get("appID");
  // A missing id is passed as an empty string. Whether or not a page results, the program quits.
  if (auto page = settings_.storePage(appId ? appId->asString() : std::string()))
    runtime::Application::instance().openUrl(*page, "_blank");
  runtime::Application::instance().quit();
}

}  // namespace harlo
