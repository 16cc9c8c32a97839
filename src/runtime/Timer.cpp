/*
 * Keeps a list of running timers and fires the due ones from pollAll(). A timer is in the list
 * exactly while running_ is true.
 */
#include "runtime/Timer.h"

#include <algorithm>
#include <vector>

#include "runtime/Clock.h"

namespace runtime {
namespace {
std::vector<Timer*>& runningTimers() {
  static auto* v = new std::vector<Timer*>();
  return *v;
}
}  // namespace

Timer::Timer(double delayMs, int repeatCount) : delay_(std::max(1.0, delayMs)), repeat_(repeatCount) {}

Timer::~Timer() { stop(); }

void Timer::start() {
  if (running_) return;
  if (repeat_ > 0 && count_ >= repeat_) return;
  running_ = true;
  due_ = Clock::millis() + delay_;
  runningTimers().push_back(this);
}

void Timer::stop() {
  if (!running_) return;
  running_ = false;
  auto& v = runningTimers();
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

void Timer::reset() {
  stop();
  count_ = 0;
}

void Timer::setDelay(double ms) {
  delay_ = std::max(1.0, ms);
  if (running_) due_ = Clock::millis() + delay_;
}

// Due times keep their rhythm: delay 100, due 1000, polled at 1016 gives 1100. Polled at 1250, the
// missed tick is dropped and the next is 1350.
void Timer::poll(double now) {
  if (now < due_) return;
  ++count_;
  due_ += delay_;
  if (due_ <= now) due_ = now + delay_;
  bool done = repeat_ > 0 && count_ >= repeat_;
  if (done) stop();
  // The listeners may stop or destroy this timer.
  auto alive = lifeToken();
  Event tick(Event::TIMER);
  dispatchEvent(tick);
  if (done && *alive) {
    Event complete(Event::TIMER_COMPLETE);
    dispatchEvent(complete);
  }
}

void Timer::pollAll() {
  // Listeners can change the list, so a copy is walked and each pointer is looked up again before
  // use; a destroyed timer is compared, never dereferenced.
  double now = Clock::millis();
  auto snapshot = runningTimers();
  for (Timer* t : snapshot) {
    auto& v = runningTimers();
    if (std::find(v.begin(), v.end(), t) != v.end()) t->poll(now);
  }
}

}  // namespace runtime
