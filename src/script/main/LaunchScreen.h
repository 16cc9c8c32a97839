#pragma once
#include <memory>

#include "runtime/Rectangle.h"
#include "runtime/Sprite.h"
#include "runtime/VectorClip.h"

namespace tavik {
class TK_RenderEvent;
}

namespace script {

// What shows while the art renders: in one container, the launch background, the title at
// (350, 240), the loading bar at (350, 390) and an empty logo holder at (600, 470); the container
// is scaled to the viewport's width, centred on its height and drawn through the game's colour
// filter. The bar's fill (its part 1) is scaled across from 0 to 1. A plain display-list sprite
// (not an engine view); a picture missing from the art library is named in a trace and left
// out. Main thread.
class LaunchScreen : public runtime::Sprite {
 public:
  explicit LaunchScreen(const runtime::Rectangle& viewport);
  ~LaunchScreen() override;

  // The event's value is the fraction rendered, 0 to 1: the fill's horizontal scale.
  void renderProgress(const tavik::TK_RenderEvent& event);
  // Takes the three pictures out and lets them go.
  void destroy();

  // The fill's horizontal scale; 0 without a bar.
  double fill() const;
  const std::shared_ptr<runtime::Sprite>& container() const { return container_; }
  const std::shared_ptr<runtime::Sprite>& logoHolder() const { return logoHolder_; }

 private:
  std::shared_ptr<runtime::VectorClip> picture(const char* name, double x, double y);
  runtime::DisplayObject* fillPart() const;

  std::shared_ptr<runtime::Sprite> container_;
  std::shared_ptr<runtime::VectorClip> background_, title_, bar_;
  std::shared_ptr<runtime::Sprite> logoHolder_;
};

}  // namespace script
