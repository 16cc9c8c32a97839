/*
 * Takes the game from an empty movie to a running GameManager. Being added to the stage publishes
 * the stage, shows the launch screen and starts the bitmap loader; its completion registers the
 * asset classes. With the bitmap back end the game then starts at once, while the GPU back end
 * first steps a second loader, one step per frame if needed. The loader and manager pointers
 * double as the record of the stage reached, which the handlers and the destructor rely on.
 */
#include "script/main/GameRoot.h"

#include <string>

#include "runtime/ClassRegistry.h"
#include "runtime/Clock.h"
#include "runtime/Log.h"
#include "runtime/Stage.h"
#include "runtime/gpu/GpuSprite.h"
#include "runtime/gpu/GpuStage.h"
#include "script/Settings.h"
#include "script/assets/Assets.h"
#include "script/assets/BmdAssetLoader.h"
#include "script/assets/GpuAssetLoader.h"
#include "script/gameplay/GameManager.h"
#include "script/main/LaunchScreen.h"
#include "tavik/platform/constatns/TK_GlobalConstants.h"
#include "tavik/platform/render/TK_RenderEvent.h"
#include "tavik/platform/utils/TK_Definitions.h"

namespace script {

using tavik::TK_RenderEvent;

GameRoot::GameRoot() {
  addEventListener(runtime::Event::ADDED_TO_STAGE, runtime::delegate<&GameRoot::onAddedToStage>(this));
}

GameRoot::~GameRoot() {
  // A live gpuLoader_ marks the phase in which the atlas listener may be attached.
  if (gpuLoader_) removeEventListener(runtime::Event::ENTER_FRAME, runtime::delegate<&GameRoot::onAtlasFrame>(this));
  if (loader_) {
    // Unsubscribed before destroy(), so that no report can reach this half-destroyed object.
    listenToLoader(false);
    loader_->destroy();
  }
  if (gpuHolder_) {
    removeEventListener(runtime::Event::ENTER_FRAME, runtime::delegate<&GameRoot::onEnterFrame>(this));
    // The holder hangs on the GPU layer, not under this movie, so removing the movie does not take
    // it away.
    if (auto* parent = gpuHolder_->parent()) parent->removeChild(gpuHolder_.get());
  }
  if (gameManager_ && gameManager_->gpuView)
    if (auto* parent = gameManager_->gpuView->parent()) parent->removeChild(gameManager_->gpuView.get());
  // Let go before STAGE is cleared below, so teardown code run from here can still read the stage.
  gameManager_.reset();
  // Cleared only if it is still the stage published by this root; a different one set since then
  // is left alone.
  if (stageGiven_ && tavik::TK_GlobalConstants::STAGE == stageGiven_) tavik::TK_GlobalConstants::STAGE = nullptr;
}

void GameRoot::listenToLoader(bool on) {
  auto progress = runtime::delegate<&GameRoot::onRenderProgress>(this);
  auto complete = runtime::delegate<&GameRoot::onRenderComplete>(this);
  if (on) {
    loader_->addEventListener(TK_RenderEvent::RENDER_PROGRESS, progress);
    loader_->addEventListener(TK_RenderEvent::RENDER_COMPLETE, complete);
  } else {
    loader_->removeEventListener(TK_RenderEvent::RENDER_PROGRESS, progress);
    loader_->removeEventListener(TK_RenderEvent::RENDER_COMPLETE, complete);
  }
}

void GameRoot::onAddedToStage(runtime::Event&) {
  removeEventListener(runtime::Event::ADDED_TO_STAGE, runtime::delegate<&GameRoot::onAddedToStage>(this));
  if (started_) return;
  started_ = true;
  stageGiven_ = stage();
  tavik::TK_GlobalConstants::STAGE = stageGiven_;
  launch_ = std::make_shared<LaunchScreen>(Settings::VIEWPORT);
  addChild(launch_);
  loader_ = std::make_unique<BmdAssetLoader>();
  listenToLoader(true);
  // An empty art library completes inside the loader's constructor, before anyone listens.
  if (loader_->complete()) {
    TK_RenderEvent complete(TK_RenderEvent::RENDER_COMPLETE);
    onRenderComplete(complete);
  }
}

void GameRoot::onRenderProgress(runtime::Event& event) {
  auto* report = dynamic_cast<TK_RenderEvent*>(&event);
  if (!report || !launch_) return;
  // The launch screen receives a fraction: a report of 50 is passed on as 0.5.
  launch_->renderProgress(TK_RenderEvent(TK_RenderEvent::RENDER_PROGRESS, report->value / 100));
}

void GameRoot::onRenderComplete(runtime::Event&) {
  // Either pointer being set means completion was already handled, so a repeated report must not
  // register classes or start the game again.
  if (gameManager_ || gpuLoader_) return;
  // With the GPU back end the screen stays up while the atlas loader works, and startGame() takes
  // it down.
  if (!tavik::TK_View::gpuMode) removeLaunchScreen();
  // The loader may be deleted here: it touches nothing of its own after this report.
  if (loader_) {
    listenToLoader(false);
    loader_->destroy();
    loader_.reset();
  }
  std::vector<const runtime::ClassInfo*> classes;
  for (std::string_view name : Assets::CLASSES) {
    // A listed name without a registered class is traced and left out, so start-up goes on with
    // the classes that were found.
    if (const runtime::ClassInfo* cls = runtime::ClassRegistry::instance().findShort(name)) {
      classes.push_back(cls);
    } else {
      runtime::trace("GameRoot: the class " + std::string(name) + " is not part of this build; not registered");
    }
  }
  tavik::TK_Definitions::registerClasses(classes);
  if (tavik::TK_View::gpuMode) {
    gpuLoader_ = std::make_unique<GpuAssetLoader>();
    // step() returns true when the loader has finished. If the first step is enough, the game
    // starts within this call; otherwise onAtlasFrame() carries on, one step per frame.
    if (!gpuLoader_->step(runtime::Clock::isVirtual())) {
      addEventListener(runtime::Event::ENTER_FRAME, runtime::delegate<&GameRoot::onAtlasFrame>(this));
      return;
    }
  }
  startGame();
}

void GameRoot::onAtlasFrame(runtime::Event&) {
  if (!gpuLoader_->step(false)) return;
  // Unsubscribed before startGame() resets gpuLoader_, since the handler uses that pointer
  // unchecked.
  removeEventListener(runtime::Event::ENTER_FRAME, runtime::delegate<&GameRoot::onAtlasFrame>(this));
  startGame();
}

// With the bitmap back end this is called twice, on completion and again from startGame(); the
// null check makes the second call do nothing.
void GameRoot::removeLaunchScreen() {
  if (!launch_) return;
  removeChild(launch_.get());
  launch_->destroy();
  launch_.reset();
}

void GameRoot::startGame() {
  gpuLoader_.reset();
  removeLaunchScreen();
  gameManager_ = tavik::TK_View::construct<GameManager>();
  if (!tavik::TK_View::gpuMode) {
    addChild(gameManager_->bmdView);
  } else if (runtime::GpuStage* layer = runtime::GpuStage::current()) {
    // Views of the GPU back end live on its layer, in a holder placed as this movie is.
    gpuHolder_ = std::make_shared<runtime::GpuSprite>();
    gpuHolder_->addChild(gameManager_->gpuView);
    layer->addChild(gpuHolder_);
    // Placed once right away, so the view does not wait for the next frame event to be in
    // position.
    followMovie();
    addEventListener(runtime::Event::ENTER_FRAME, runtime::delegate<&GameRoot::onEnterFrame>(this));
  }
}

void GameRoot::onEnterFrame(runtime::Event&) { followMovie(); }

// The shell may move and stretch the game movie; the GPU layer draws outside the display list,
// so the holder copies the movie's place on the stage.
void GameRoot::followMovie() {
  if (!gpuHolder_) return;
  // Only offset and scale are carried over, not rotation or skew. A movie at (100, 50) stretched
  // to double size gives x = 100, y = 50 and both scales 2.
  runtime::Matrix m = concatenatedMatrix();
  gpuHolder_->setX(m.tx);
  gpuHolder_->setY(m.ty);
  gpuHolder_->setScaleX(m.a);
  gpuHolder_->setScaleY(m.d);
}

}  // namespace script
