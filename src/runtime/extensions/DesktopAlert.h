#pragma once
#include <deque>
#include <functional>
#include <string>

#include "runtime/extensions/NativeAlert.h"

namespace runtime {

// The desktop's alert. Each show() is traced and queued; a presenter (the display list's dialog)
// may draw it and call press(). The press is reported from the next frame poll, never inside
// press() or show(). With auto-press on, every alert is answered at the next poll.
class DesktopAlert : public NativeAlert {
 public:
  struct Request {
    std::string title, message, button;
  };

  ~DesktopAlert() override;
  void show(const std::string& title, const std::string& message, const std::string& button) override;
  bool showing() const override { return !queue_.empty(); }
  // The alert waiting for its button (the oldest one shown); only while showing().
  const Request& current() const { return queue_.front(); }
  // Presses the button of the current alert.
  void press();

  static void setAutoPress(bool on);
  // Called with every alert shown (empty: none).
  static void setPresenter(std::function<void(DesktopAlert&)> presenter);

 private:
  void poll();
  std::deque<Request> queue_;
  int pressed_ = 0;  // presses waiting for the poll
  bool polling_ = false;
};

}  // namespace runtime
