#pragma once
#include <string>

#include "runtime/EventDispatcher.h"

namespace runtime {

// The running application: activate / deactivate notices (Event::ACTIVATE, Event::DEACTIVATE,
// sent by the host on focus changes), identity settings and the quit request.
class Application : public EventDispatcher {
 public:
  static Application& instance();

  bool active() const { return active_; }
  // Called by the host; dispatches the notice only on a change.
  void setActive(bool active);

  // Asks the host to end the frame loop after the current frame (dispatches Event::EXITING).
  void quit();
  bool quitRequested() const { return quit_; }
  void clearQuitForTests() { quit_ = false; }

  // Identity settings (defaults are the shipped values).
  std::string applicationId = "com.rollquest.game";
  std::string version = "1.0.0";

 private:
  bool active_ = true;
  bool quit_ = false;
};

}  // namespace runtime
