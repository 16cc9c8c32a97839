/*
 * Defers each load to a frame poll: load() only records the name and registers poll(), which
 * unregisters itself, builds the root through the registry and swaps it in before dispatching.
 */
#include "runtime/MovieLoader.h"

#include "runtime/ClassRegistry.h"
#include "runtime/FramePollers.h"
#include "runtime/Log.h"
#include "runtime/ProcessState.h"
#include "runtime/VectorClip.h"

namespace runtime {
namespace {
bool held = false;
[[maybe_unused]] const bool resetRegistered = ProcessState::addReset(ProcessState::Layer::Runtime, [] { held = false; });
}  // namespace

void MovieLoader::holdForTests(bool on) { held = on; }

MovieLoader::MovieLoader() = default;

MovieLoader::~MovieLoader() {
  if (polling_) FramePollers::remove(delegate<&MovieLoader::poll>(this));
}

void MovieLoader::load(const std::string& className) {
  className_ = className;
  // A second load() before the poll just replaces the name, so the poller is registered once.
  if (!polling_) {
    polling_ = true;
    FramePollers::add(delegate<&MovieLoader::poll>(this));
  }
}

void MovieLoader::poll() {
  if (held) return;
  // Cleared before dispatching, so a "complete" listener can call load() again and be polled anew.
  polling_ = false;
  FramePollers::remove(delegate<&MovieLoader::poll>(this));
  const ClassInfo* info = ClassRegistry::instance().findQualified(className_);
  const auto* factory = info ? info->factoryAs<DisplayObjectFactory>() : nullptr;
  std::shared_ptr<DisplayObject> root = factory && *factory ? (*factory)() : nullptr;
  if (!root) {
    trace("MovieLoader: no movie class " + className_ + " in this program; the load never completes");
    return;
  }
  // Reached only with a new root in hand: a failed load keeps the former child.
  if (content_) removeChild(content_.get());
  content_ = root;
  addChild(root);
  Event e(Event::COMPLETE);
  dispatchEvent(e);
}

}  // namespace runtime
