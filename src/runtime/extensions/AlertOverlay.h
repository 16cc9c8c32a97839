#pragma once
#include <memory>

#include "runtime/Sprite.h"

namespace runtime {

class DesktopAlert;
class Stage;
class TextField;

// Draws the desktop's alerts over everything on one stage: a dimmed screen with a box holding
// the title, the message and the button. The game runs on behind it. A click on the button, or
// Enter, presses it; the next queued alert (if any) then shows.
class AlertOverlay : public Sprite {
 public:
  // Makes every DesktopAlert present itself on `stage` (replaces an earlier stage).
  static void install(const std::shared_ptr<Stage>& stage);
  // The overlay of the installed stage, or null (tests).
  static AlertOverlay* current();

  AlertOverlay();
  ~AlertOverlay() override;

  void present(DesktopAlert& alert);
  // The button's centre in stage px (tests).
  Point buttonCentre() const;

 private:
  void layout();
  void pressButton();
  void onClick(Event&);
  void onKey(Event&);
  void onPressed(Event&);
  void detachAlert();

  DesktopAlert* alert_ = nullptr;
  std::shared_ptr<const bool> alertAlive_;
  std::shared_ptr<Sprite> box_, button_;
  std::shared_ptr<TextField> title_, message_, label_;
  bool listeningKeys_ = false;
};

}  // namespace runtime
