#include "tavik/platform/display/views/TK_ClipView.h"

#include <typeinfo>

#include "tavik/platform/display/objects/TK_BmdMovieClip.h"
#include "tavik/platform/pools/TK_FreeList.h"
#include "tavik/platform/textures/TK_BmdAssets.h"

namespace tavik {
namespace {
using Pool = TK_FreeList<TK_ClipView>;
}

TK_ClipView* TK_ClipView::create(const runtime::ClassInfo& clipClass, bool smoothing, double fps) {
  // Made first, so that the store's errors leave the pool as it was.
  auto clip = std::make_shared<TK_BmdMovieClip>(&clipClass, smoothing, fps);
  TK_ClipView* view = Pool::take();
  if (!view) view = new TK_ClipView();
  view->constructor();
  view->clipClass_ = &clipClass;
  view->bmdClip = std::move(clip);
  view->bmdView = view->bmdClip;
  return view;
}

TK_ClipView* TK_ClipView::createByName(std::string_view name, bool smoothing, double fps) {
  return create(TK_BmdAssets::getDefinition(name), smoothing, fps);
}

std::size_t TK_ClipView::poolSize() { return Pool::size(); }

void TK_ClipView::dispose() {
  if (disposed) {
    TK_View::dispose();  // the trace
    return;
  }
  clipClass_ = nullptr;
  if (bmdClip) bmdClip->dispose();
  TK_View::dispose();
  bmdClip.reset();
  if (typeid(*this) == typeid(TK_ClipView)) Pool::put(this);
}

TK_ClipState* TK_ClipView::addState(const runtime::ClassInfo& stateClass, double fps) {
  return bmdClip->addState(stateClass, fps);
}

void TK_ClipView::onEnterFrame() { bmdClip->onEnterFrame(); }
void TK_ClipView::addFrameAction(std::uint32_t frame, const TK_FrameAction& action) {
  bmdClip->addFrameAction(frame, action);
}
void TK_ClipView::nextFrame() { bmdClip->nextFrame(); }
void TK_ClipView::prevFrame() { bmdClip->prevFrame(); }
void TK_ClipView::play() { bmdClip->play(); }
void TK_ClipView::pause() { bmdClip->pause(); }
void TK_ClipView::stop() { bmdClip->stop(); }
void TK_ClipView::gotoAndStop(std::uint32_t frame) { bmdClip->gotoAndStop(frame); }
void TK_ClipView::gotoAndPlay(std::uint32_t frame) { bmdClip->gotoAndPlay(frame); }
std::uint32_t TK_ClipView::currentState() const { return bmdClip->currentState(); }
void TK_ClipView::setCurrentState(std::uint32_t state) { bmdClip->setCurrentState(state); }
std::uint32_t TK_ClipView::currentFrame() const { return bmdClip->currentFrame(); }
void TK_ClipView::setCurrentFrame(std::uint32_t frame) { bmdClip->setCurrentFrame(frame); }
std::uint32_t TK_ClipView::totalFrames() const { return bmdClip->totalFrames(); }
bool TK_ClipView::isLastFrame() const { return currentFrame() == totalFrames(); }
bool TK_ClipView::reverse() const { return bmdClip->reverse(); }
void TK_ClipView::setReverse(bool v) { bmdClip->setReverse(v); }
bool TK_ClipView::loop() const { return bmdClip->loop(); }
void TK_ClipView::setLoop(bool v) { bmdClip->setLoop(v); }
double TK_ClipView::fps() const { return bmdClip->fps(); }
void TK_ClipView::setFps(double v) { bmdClip->setFps(v); }

}  // namespace tavik
