/*
 * Drives the on-screen frame meter with simulated time and reads its text fields. The meter counts
 * enter-frame events and a timer turns the count into text once a second, so the helper must
 * deliver both. A separate test puts the meter on a stage, because its background is drawn at that
 * point and not on construction.
 */
#include "tavik/platform/debug/TK_PerfomanceTest.h"

#include <gtest/gtest.h>

#include <memory>

#include "runtime/Clock.h"
#include "runtime/EventDispatcher.h"
#include "runtime/Stage.h"
#include "runtime/Timer.h"

using tavik::TK_PerfomanceTest;

namespace {
struct MeterTest : ::testing::Test {
  double now = 0;
  void SetUp() override {
    runtime::Clock::useVirtualTime();
    runtime::Clock::setVirtualMillis(0);
  }
  // Frames of 1000 / rate ms each, as the frame loop runs them.
  void frames(int n, double rate = 60) {
    double start = now;
    for (int i = 1; i <= n; ++i) {
      // Computed from the start and not summed step by step, so rounding errors can't pile up and
      // frame 60 lands on exactly 1000 ms.
      now = start + i * 1000.0 / rate;
      runtime::Clock::setVirtualMillis(now);
      runtime::EventDispatcher::broadcastEnterFrame();
      // Timers are polled after the frame event, so the frame that completes a second is still
      // counted in it.
      runtime::Timer::pollAll();
    }
  }
};
}  // namespace

TEST_F(MeterTest, ShowsTheFramesOfEachSecond) {
  auto meter = std::make_shared<TK_PerfomanceTest>();
  EXPECT_EQ(meter->x(), 10);
  EXPECT_EQ(meter->y(), 0);
  EXPECT_FALSE(meter->mouseEnabled());
  EXPECT_FALSE(meter->mouseChildren());
  frames(59);
  EXPECT_EQ(meter->fps->text(), "");
  EXPECT_EQ(meter->memory->text(), "");
  frames(1);
  EXPECT_EQ(meter->fps->text(), "60 fps");
  EXPECT_NE(meter->memory->text().find(" Kb"), std::string::npos);
  EXPECT_EQ(meter->frames, 0u);
  frames(20, 20);  // a stall: fewer frames in that second
  EXPECT_EQ(meter->fps->text(), "20 fps");
}

TEST_F(MeterTest, DrawsItsBackgroundOnTheStage) {
  runtime::Stage stage;
  auto meter = std::make_shared<TK_PerfomanceTest>(200);
  EXPECT_EQ(meter->x(), 200);
  EXPECT_TRUE(meter->graphics().empty());
  stage.addChild(meter);
  EXPECT_FALSE(meter->graphics().empty());
  runtime::Rectangle box;
  ASSERT_TRUE(meter->graphics().bounds(false, box));
  EXPECT_EQ(box, (runtime::Rectangle{5, 5, 105, 13}));
}
