#include "tavik/platform/display/views/TK_ClipView.h"

#include "tavik/platform/display/objects/TK_BmdMovieClip.h"
#include "tavik/platform/textures/TK_BmdAssets.h"

namespace tavik {

TK_ClipView* TK_ClipView::create(const runtime::ClassInfo& clipClass, bool smoothing, double fps) {
  // Made first, so that the store's errors leave the pool as it was.
  auto clip = std::make_shared<TK_BmdMovieClip>(&clipClass, smoothing, fps);
  return acquire([&](TK_ClipView& view) {
    view.clipClass_ = &clipClass;
    view.bmdClip = std::move(clip);
    view.bmdView = view.bmdClip;
  });
}

TK_ClipView* TK_ClipView::createByName(std::string_view name, bool smoothing, double fps) {
  return create(TK_BmdAssets::getDefinition(name), smoothing, fps);
}

void TK_ClipView::dispose() {
  if (disposed) {
    TK_View::dispose();  // the trace
    return;
  }
  clipClass_ = nullptr;
  if (bmdClip) bmdClip->dispose();
  TK_View::dispose();
  bmdClip.reset();
  release();
}

TK_ClipState* TK_ClipView::addState(const runtime::ClassInfo& stateClass, double fps) {
  return bmdClip ? bmdClip->addState(stateClass, fps) : nullptr;
}

// A disposed view has no clip: reads give 0 or false and everything else is ignored.
void TK_ClipView::onEnterFrame() {
  if (bmdClip) bmdClip->onEnterFrame();
}

void TK_ClipView::addFrameAction(std::uint32_t frame, const TK_FrameAction& action) {
  if (bmdClip) bmdClip->addFrameAction(frame, action);
}

void TK_ClipView::nextFrame() {
  if (bmdClip) bmdClip->nextFrame();
}

void TK_ClipView::prevFrame() {
  if (bmdClip) bmdClip->prevFrame();
}

void TK_ClipView::play() {
  if (bmdClip) bmdClip->play();
}

void TK_ClipView::pause() {
  if (bmdClip) bmdClip->pause();
}

void TK_ClipView::stop() {
  if (bmdClip) bmdClip->stop();
}

void TK_ClipView::gotoAndStop(std::uint32_t frame) {
  if (bmdClip) bmdClip->gotoAndStop(frame);
}

void TK_ClipView::gotoAndPlay(std::uint32_t frame) {
  if (bmdClip) bmdClip->gotoAndPlay(frame);
}

void TK_ClipView::setCurrentState(std::uint32_t state) {
  if (bmdClip) bmdClip->setCurrentState(state);
}

void TK_ClipView::setCurrentFrame(std::uint32_t frame) {
  if (bmdClip) bmdClip->setCurrentFrame(frame);
}

void TK_ClipView::setReverse(bool v) {
  if (bmdClip) bmdClip->setReverse(v);
}

void TK_ClipView::setLoop(bool v) {
  if (bmdClip) bmdClip->setLoop(v);
}

void TK_ClipView::setFps(double v) {
  if (bmdClip) bmdClip->setFps(v);
}

std::uint32_t TK_ClipView::currentState() const { return bmdClip ? bmdClip->currentState() : 0; }
std::uint32_t TK_ClipView::currentFrame() const { return bmdClip ? bmdClip->currentFrame() : 0; }
std::uint32_t TK_ClipView::totalFrames() const { return bmdClip ? bmdClip->totalFrames() : 0; }
bool TK_ClipView::isLastFrame() const { return bmdClip && currentFrame() == totalFrames(); }
bool TK_ClipView::reverse() const { return bmdClip && bmdClip->reverse(); }
bool TK_ClipView::loop() const { return bmdClip && bmdClip->loop(); }
double TK_ClipView::fps() const { return bmdClip ? bmdClip->fps() : 0; }

}  // namespace tavik
