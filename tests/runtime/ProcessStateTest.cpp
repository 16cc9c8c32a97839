/*
 * Checks that ProcessState::resetAll() runs the registered callbacks in a fixed order and brings
 * the runtime's global state back to its starting values.
 */
#include "runtime/ProcessState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/Application.h"
#include "runtime/Clock.h"
#include "runtime/SharedObject.h"
#include "runtime/TempDataDir.h"
#include "runtime/extensions/NativeExtensions.h"
#include "runtime/extensions/SdkExtension.h"

using runtime::ProcessState;

namespace {
std::vector<std::string> order;
}  // namespace

TEST(ProcessState, ResetsRunUpperLayersFirstAndTheLastRegisteredFirst) {
  // Registered once per process: with --gtest_repeat a second round would add the callbacks again
  // and double the lines.
  static const bool once = [] {
    ProcessState::addReset(ProcessState::Layer::Runtime, [] { order.push_back("runtime"); });
    ProcessState::addReset(ProcessState::Layer::Game, [] { order.push_back("game 1"); });
    ProcessState::addReset(ProcessState::Layer::Engine, [] { order.push_back("engine"); });
    ProcessState::addReset(ProcessState::Layer::Game, [] { order.push_back("game 2"); });
    return true;
  }();
  (void)once;
  // Resets run by other tests may have added lines already.
  order.clear();
  ProcessState::resetAll();
  EXPECT_EQ(order, (std::vector<std::string>{"game 2", "game 1", "engine", "runtime"}));
}

TEST(ProcessState, PutsTheRuntimesStateBackAsANewProcessHasIt) {
  TempDataDir dir;
  // These steps move the quit flag, the clock, the shared objects and the extension registry off
  // their starting values.
  runtime::Application::instance().quit();
  runtime::Clock::useRealTime();
  runtime::SharedObject* store = runtime::SharedObject::getLocal("state");
  store->data()["k"] = 1;
  runtime::NativeExtensions::registerClass(runtime::SdkExtension::kClassName, [] { return nullptr; });

  ProcessState::resetAll();
  EXPECT_FALSE(runtime::Application::instance().quitRequested());
  EXPECT_TRUE(runtime::Clock::isVirtual());
  EXPECT_EQ(runtime::Clock::millis(), 0);
  EXPECT_FALSE(runtime::NativeExtensions::has(runtime::SdkExtension::kClassName));
  // Fetched by name again; `store` is not used past the reset.
  EXPECT_NE(runtime::SharedObject::getLocal("state"), nullptr);
  EXPECT_TRUE(runtime::SharedObject::getLocal("state")->data().record()->empty());  // reopened from disk: never flushed
}
