/*
 * Shows a frame count and a memory figure, both rewritten on each timer tick. Every ENTER_FRAME
 * event adds one to a shared counter; the TIMER handler prints it and sets it back to zero, so the
 * number is frames per tick and reads as frames per second only because the timer runs at 1000 ms.
 * The grey backing is drawn separately, on joining the stage.
 */
#include "tavik/platform/debug/TK_PerfomanceTest.h"

#include <cmath>
#include <string>

#include "runtime/Application.h"

namespace tavik {
namespace {
std::shared_ptr<runtime::TextField> readout(double x) {
  auto field = std::make_shared<runtime::TextField>();
  runtime::TextFormat format;
  format.font = "Arial";
  format.size = 10;
  format.color = 0x000000;
  field->setDefaultTextFormat(format);
  field->setSelectable(false);
  field->setAutoSize(runtime::TextAutoSize::Left);
  field->setX(x);
  field->setY(3);
  return field;
}
}  // namespace

TK_PerfomanceTest::TK_PerfomanceTest(std::int32_t position) : fpsTimer(1000) {
  setX(position);
  setMouseEnabled(false);
  setMouseChildren(false);
  fps = readout(10);
  memory = readout(50);
  addChild(fps);
  addChild(memory);
  addEventListener(runtime::Event::ADDED_TO_STAGE, runtime::delegate<&TK_PerfomanceTest::onAddedToStage>(this));
  addEventListener(runtime::Event::ENTER_FRAME, runtime::delegate<&TK_PerfomanceTest::onEnterFrame>(this));
  fpsTimer.addEventListener(runtime::Event::TIMER, runtime::delegate<&TK_PerfomanceTest::onTimer>(this));
  fpsTimer.start();
}

void TK_PerfomanceTest::onAddedToStage(runtime::Event&) {
  // Clears first, so that joining the stage again does not stack a second translucent rectangle.
  graphics().clear();
  graphics().beginFill(0xCCCCCC, 0.7);
  graphics().drawRect(5, 5, 105, 13);
  graphics().endFill();
}

void TK_PerfomanceTest::onEnterFrame(runtime::Event&) { ++frames; }

void TK_PerfomanceTest::onTimer(runtime::Event&) {
  fps->setText(std::to_string(frames) + " fps");
  // Rounds to the nearest kilobyte: 1536 bytes gives 1.5 + 0.5, so 2 Kb.
  double kb = std::floor(static_cast<double>(runtime::Application::memoryInUse()) / 1024 + 0.5);
  memory->setText(std::to_string(static_cast<std::uint64_t>(kb)) + " Kb");
  frames = 0;
}

}  // namespace tavik
