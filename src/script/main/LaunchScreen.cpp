/*
 * Builds the launch picture in the constructor, moves the bar as progress comes in and takes the
 * pictures out in destroy. Positions are given in the container's own units, and the container is
 * then scaled and centred as a whole. A picture that could not be made stays null, which the later
 * steps test for.
 */
#include "script/main/LaunchScreen.h"

#include "runtime/Errors.h"
#include "runtime/Log.h"
#include "script/Settings.h"
#include "script/branding/DovraLogo.h"
#include "tavik/platform/render/TK_RenderEvent.h"
#include "tavik/platform/utils/colorFilter/TK_AdjustColor.h"

namespace script {

LaunchScreen::LaunchScreen(const runtime::Rectangle& viewport) : container_(std::make_shared<runtime::Sprite>()) {
  addChild(container_);
  background_ = picture("LaunchBackground", 0, 0);
  title_ = picture("GN_GameTitle", 350, 240);
  bar_ = picture("GN_PreloadBar", 350, 390);
  logoHolder_ = std::make_shared<runtime::Sprite>();
  logoHolder_->setX(600);
  logoHolder_->setY(470);
  container_->addChild(logoHolder_);

  // Equal scales keep the proportions: a width of 1000 in a viewport 800 wide gives 0.8 both ways.
  // A width of 0 would divide by zero, so the scale then stays as it was.
  double width = container_->width();
  if (width > 0) {
    double scale = viewport.width / width;
    container_->setScaleX(scale);
    container_->setScaleY(scale);
  }
  // A height of 600 in a viewport 500 high gives y = -50, so the excess is shared by top and
  // bottom.
  container_->setY(-(container_->height() - viewport.height) / 2);
  container_->setFilters({tavik::TK_AdjustColor::getFilter(Settings::BRIGHTNESS, Settings::CONTRAST, Settings::SATURATION)});
  if (auto* fill = fillPart()) fill->setScaleX(0);
  DovraLogo::add(logoHolder_.get(), "small", true);
}

LaunchScreen::~LaunchScreen() = default;

std::shared_ptr<runtime::VectorClip> LaunchScreen::picture(const char* name, double x, double y) {
  try {
    auto clip = runtime::VectorClip::create(name);
    clip->setX(x);
    clip->setY(y);
    container_->addChild(clip);
    return clip;
  } catch (const runtime::Error& e) {
    runtime::trace(std::string("LaunchScreen: ") + e.what() + "; left out");
    return nullptr;
  }
}

runtime::DisplayObject* LaunchScreen::fillPart() const {
  // Null once destroy has run, so a late progress event changes nothing.
  return bar_ && bar_->numChildren() > 1 ? bar_->getChildAt(1).get() : nullptr;
}

void LaunchScreen::renderProgress(const tavik::TK_RenderEvent& event) {
  if (auto* fill = fillPart()) fill->setScaleX(event.value);
}

double LaunchScreen::fill() const {
  auto* part = fillPart();
  return part ? part->scaleX() : 0;
}

void LaunchScreen::destroy() {
  for (auto* clip : {&background_, &title_, &bar_}) {
    if (*clip && (*clip)->parent()) (*clip)->parent()->removeChild(clip->get());
    clip->reset();
  }
}

}  // namespace script
