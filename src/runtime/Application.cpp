#include "runtime/Application.h"

namespace runtime {

Application& Application::instance() {
  static Application app;
  return app;
}

void Application::setActive(bool active) {
  if (active == active_) return;
  active_ = active;
  Event e(active ? Event::ACTIVATE : Event::DEACTIVATE);
  dispatchEvent(e);
}

void Application::quit() {
  if (quit_) return;
  quit_ = true;
  Event e(Event::EXITING);
  dispatchEvent(e);
}

}  // namespace runtime
