#pragma once
#include "runtime/EventDispatcher.h"

namespace runtime {

// A repeating millisecond timer on the runtime clock. Dispatches "timer" at most once per frame
// when due, and "timerComplete" after repeatCount ticks (0 = repeat forever). Checked by the
// frame loop; the timer must outlive its running state (stop() or destruction unregisters it).
class Timer : public EventDispatcher {
 public:
  explicit Timer(double delayMs, int repeatCount = 0);
  ~Timer() override;

  void start();
  void stop();
  void reset();  // stops and sets currentCount to 0
  bool running() const { return running_; }
  int currentCount() const { return count_; }
  double delay() const { return delay_; }
  void setDelay(double ms);
  int repeatCount() const { return repeat_; }

  // Fires every running timer that is due (the frame loop calls this each frame).
  static void pollAll();

 private:
  void poll(double now);
  double delay_;
  int repeat_;
  int count_ = 0;
  bool running_ = false;
  double due_ = 0;
};

}  // namespace runtime
