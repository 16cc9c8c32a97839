/*
 * Fixes the order of a frame's steps: what enterFrame listeners change is in place before timers
 * and pollers run.
 */
#include "runtime/FrameLoop.h"

#include "runtime/EventDispatcher.h"
#include "runtime/FramePollers.h"
#include "runtime/Stage.h"
#include "runtime/Timer.h"

namespace runtime {

void FrameLoop::runFrame(Stage& stage) {
  stage.refreshPointer();
  if (stage.frameRate() > 0) EventDispatcher::broadcastEnterFrame();
  Timer::pollAll();
  FramePollers::runAll();
}

}  // namespace runtime
