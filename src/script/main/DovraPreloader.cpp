/*
 * Starts the game by name: construction fills the class registry, and the first frame event looks
 * up the root class there, makes it through its factory and shows it.
 */
#include "script/main/DovraPreloader.h"

#include "runtime/ClassRegistry.h"
#include "runtime/Log.h"
#include "runtime/VectorClip.h"
#include "script/main/GameClasses.h"
#include "script/main/GameRoot.h"

namespace script {

DovraPreloader::DovraPreloader() {
  // Must come before the first frame event, which finds the root only if it is registered.
  GameClasses::install();
  listening_ = true;
  addEventListener(runtime::Event::ENTER_FRAME, runtime::delegate<&DovraPreloader::onEnterFrame>(this));
}

DovraPreloader::~DovraPreloader() {
  // The flag is false once the frame handler has unsubscribed itself.
  if (listening_) removeEventListener(runtime::Event::ENTER_FRAME, runtime::delegate<&DovraPreloader::onEnterFrame>(this));
}

void DovraPreloader::onEnterFrame(runtime::Event&) {
  // Both values are 1, so the first event already passes.
  if (currentFrame() != totalFrames()) return;
  // Listening stops before the lookup, so a failed start is traced once and not retried on every
  // frame.
  listening_ = false;
  removeEventListener(runtime::Event::ENTER_FRAME, runtime::delegate<&DovraPreloader::onEnterFrame>(this));
  const runtime::ClassInfo* root = runtime::ClassRegistry::instance().findQualified(GameRoot::CLASS_NAME);
  const auto* factory = root ? root->factoryAs<runtime::DisplayObjectFactory>() : nullptr;
  std::shared_ptr<runtime::DisplayObject> instance = factory && *factory ? (*factory)() : nullptr;
  if (!instance) {
    runtime::trace(std::string("DovraPreloader: no class ") + GameRoot::CLASS_NAME + " to start the game with");
    return;
  }
  addChild(std::move(instance));
}

}  // namespace script
