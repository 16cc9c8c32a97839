#pragma once
#include "runtime/Delegate.h"

namespace runtime {

// Services that finish work once per frame, after "enterFrame" (timers, HTTP replies, sound
// completions, ad notices). Their events reach listeners on the main thread from here.
class FramePollers {
 public:
  using Poller = Delegate<void()>;
  static void add(const Poller& p);     // at most once
  static void remove(const Poller& p);
  static void runAll();                 // called by the frame loop
};

}  // namespace runtime
