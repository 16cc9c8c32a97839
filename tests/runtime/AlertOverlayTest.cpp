/*
 * Queues two alerts and dismisses them one after the other, the first with a pointer click and the
 * second with a key. A press is reported to the listener from the frame poll, so each input is
 * followed by runAll before the recorded labels are compared.
 */
#include "runtime/extensions/AlertOverlay.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "runtime/FramePollers.h"
#include "runtime/Stage.h"
#include "runtime/extensions/DesktopAlert.h"
#include "runtime/extensions/ExtensionEvent.h"

TEST(AlertOverlay, DrawsQueuedAlertsAndPressesOnClick) {
  auto stage = std::make_shared<runtime::Stage>();
  runtime::AlertOverlay::install(stage);
  auto alert = std::make_shared<runtime::DesktopAlert>();
  std::vector<std::string> pressed;
  alert->addEventListener(runtime::NativeAlert::BUTTON_PRESSED, runtime::EventListener::closure([&](runtime::Event& e) {
    pressed.push_back(static_cast<runtime::ExtensionEvent&>(e).data);
  }));

  alert->show("Update", "A new version is out.", "Store");
  alert->show("Second", "Another message.", "OK");
  runtime::AlertOverlay* overlay = runtime::AlertOverlay::current();
  ASSERT_NE(overlay, nullptr);
  EXPECT_TRUE(overlay->visible());
  // The last child index is the top of the display order, so the overlay has to sit above its
  // siblings.
  EXPECT_EQ(stage->getChildAt(stage->numChildren() - 1).get(), overlay);

  runtime::Point c = overlay->buttonCentre();
  stage->pointerMove(c.x, c.y);
  stage->pointerButton(true, c.x, c.y);
  stage->pointerButton(false, c.x, c.y);
  EXPECT_TRUE(pressed.empty());  // reported from the frame poll
  runtime::FramePollers::runAll();
  EXPECT_EQ(pressed, (std::vector<std::string>{"Store"}));
  EXPECT_TRUE(overlay->visible());  // the second alert now shows

  stage->dispatchKey("keyDown", 13);
  runtime::FramePollers::runAll();
  EXPECT_EQ(pressed, (std::vector<std::string>{"Store", "OK"}));
  EXPECT_FALSE(overlay->visible());
  // The presenter is set through a static call, so it is cleared here to keep it from carrying
  // over into later tests.
  runtime::DesktopAlert::setPresenter(nullptr);
}
