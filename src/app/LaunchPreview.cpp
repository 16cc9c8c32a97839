/*
 * Composes a start-up picture from three clips, stacked background first and bar last, then widens
 * the bar's fill by one step per frame event until it is full.
 */
#include "app/LaunchPreview.h"

#include <algorithm>

namespace app {

using runtime::Event;
using runtime::EventListener;

LaunchPreview::LaunchPreview(int viewWidth, int viewHeight) {
  auto background = runtime::VectorClip::create("LaunchBackground");
  runtime::Rectangle r = background->getRect(background.get());
  if (r.width > 0 && r.height > 0) {
    // The larger ratio covers the view both ways. A 350 x 500 picture in a 700 x 500 view gives 2
    // and 1, so it is drawn 700 x 1000 and, with r.y at 0, placed at y -250.
    double scale = std::max(viewWidth / r.width, viewHeight / r.height);
    background->setScaleX(scale);
    background->setScaleY(scale);
    background->setX((viewWidth - r.width * scale) / 2 - r.x * scale);
    background->setY((viewHeight - r.height * scale) / 2 - r.y * scale);
  }
  addChild(background);

  auto title = runtime::VectorClip::create("GN_GameTitle");
  title->setX(350);
  title->setY(240);
  addChild(title);

  bar_ = runtime::VectorClip::create("GN_PreloadBar");
  bar_->setX(350);
  bar_->setY(390);
  if (bar_->numChildren() > 1) bar_->getChildAt(1)->setScaleX(0);
  addChild(bar_);

  addEventListener(Event::ENTER_FRAME, EventListener::bind<&LaunchPreview::onEnterFrame>(this));
}

LaunchPreview::~LaunchPreview() = default;

void LaunchPreview::onEnterFrame(Event&) {
  if (frame_ >= kFillFrames) return;
  ++frame_;
  // The cast keeps the fraction: frame 60 of 120 gives 0.5, where integer division would give 0.
  if (bar_->numChildren() > 1) bar_->getChildAt(1)->setScaleX(static_cast<double>(frame_) / kFillFrames);
}

}  // namespace app
