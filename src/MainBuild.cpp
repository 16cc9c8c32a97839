/*
 * Gets the host movie onto the stage in two steps. registerHost files a factory under the host's
 * class name, and the sprite, once it has a stage, loads that same name through a child loader.
 * The registration therefore has to come before the sprite is added.
 */
#include "MainBuild.h"

#include "Harlo/HarloMain.h"
#include "runtime/ClassRegistry.h"
#include "runtime/VectorClip.h"

void MainBuild::registerHost(harlo::ShellSettings settings) {
  runtime::ClassInfo info;
  info.qualifiedName = kHostClass;
  info.shortName = kHostClass;
  // The settings are captured by value, so the factory does not depend on the caller's object.
  info.factory = runtime::DisplayObjectFactory([settings]() -> std::shared_ptr<runtime::DisplayObject> {
    return std::make_shared<harlo::HarloMain>(settings);
  });
  runtime::ClassRegistry::instance().add(std::move(info));
}

MainBuild::MainBuild() {
  if (stage())
    init();
  else
    addEventListener(runtime::Event::ADDED_TO_STAGE, runtime::delegate<&MainBuild::onAddedToStage>(this));
}

MainBuild::~MainBuild() {
  removeEventListener(runtime::Event::ADDED_TO_STAGE, runtime::delegate<&MainBuild::onAddedToStage>(this));
}

// Null before init() has run, and also when the loaded content is not a HarloMain.
harlo::HarloMain* MainBuild::host() const {
  return loader_ ? dynamic_cast<harlo::HarloMain*>(loader_->content().get()) : nullptr;
}

void MainBuild::onAddedToStage(runtime::Event&) {
  removeEventListener(runtime::Event::ADDED_TO_STAGE, runtime::delegate<&MainBuild::onAddedToStage>(this));
  if (!loader_) init();
}

void MainBuild::init() {
  loader_ = std::make_shared<runtime::MovieLoader>();
  addChild(loader_);
  loader_->load(kHostClass);
}
