/*
 * Queues each alert and counts button presses, then reports them from a frame poll by dispatching
 * one event per press, oldest alert first. A press registers the poll if it is not registered yet;
 * the poll removes itself as it runs, and the destructor removes one still pending.
 */
#include "runtime/extensions/DesktopAlert.h"

#include "runtime/FramePollers.h"
#include "runtime/Log.h"

namespace runtime {
namespace {
bool autoPress = false;
std::function<void(DesktopAlert&)>& presenter() {
  static auto* p = new std::function<void(DesktopAlert&)>();
  return *p;
}
}  // namespace

void DesktopAlert::setAutoPress(bool on) { autoPress = on; }
void DesktopAlert::setPresenter(std::function<void(DesktopAlert&)> p) { presenter() = std::move(p); }

DesktopAlert::~DesktopAlert() {
  if (polling_) FramePollers::remove(delegate<&DesktopAlert::poll>(this));
}

void DesktopAlert::show(const std::string& title, const std::string& message, const std::string& button) {
  trace("Alert: " + title + ": " + message + " [" + button + "]");
  queue_.push_back({title, message, button});
  if (autoPress) press();
  if (presenter()) presenter()(*this);
}

void DesktopAlert::press() {
  // A press with no unanswered alert left is dropped: with two queued, a third press before the
  // poll does nothing.
  if (pressed_ >= static_cast<int>(queue_.size())) return;
  ++pressed_;
  if (!polling_) {
    polling_ = true;
    FramePollers::add(delegate<&DesktopAlert::poll>(this));
  }
}

void DesktopAlert::poll() {
  polling_ = false;
  FramePollers::remove(delegate<&DesktopAlert::poll>(this));
  // A listener may destroy this object, so the token is tested before any member is read again.
  auto alive = lifeToken();
  while (*alive && pressed_ > 0 && !queue_.empty()) {
    --pressed_;
    Request r = std::move(queue_.front());
    queue_.pop_front();
    ExtensionEvent e(BUTTON_PRESSED, r.button);
    dispatchEvent(e);
  }
}

}  // namespace runtime
