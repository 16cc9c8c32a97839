#pragma once

namespace runtime {

class Stage;

// The work of one frame after the host has dispatched its input: the pointer is re-checked
// against the changed display list, "enterFrame" goes out (only while the stage's frame rate is
// above 0), then timers and frame pollers run. Hosts then render and pace. Main thread only.
class FrameLoop {
 public:
  static void runFrame(Stage& stage);
};

}  // namespace runtime
