#include "tavik/platform/display/views/TK_ClipView.h"

#include "tavik/platform/display/objects/TK_BmdMovieClip.h"
#include "tavik/platform/display/objects/TK_GpuMovieClip.h"
#include "tavik/platform/textures/TK_BmdAssets.h"
#include "tavik/platform/textures/TK_GpuAssets.h"

namespace tavik {

TK_ClipView* TK_ClipView::create(const runtime::ClassInfo& clipClass, bool smoothing, double fps) {
  // The back end is made first, so that its errors (the bitmap store's, or an empty texture
  // list in GPU mode) leave the pool as it was.
  if (gpuMode) {
    auto clip = std::make_shared<TK_GpuMovieClip>(TK_GpuAssets::getClipTexturesByClass(clipClass), fps);
    clip->setTouchable(false);
    return acquire([&](TK_ClipView& view) {
      view.clipClass_ = &clipClass;
      view.gpuClip = std::move(clip);
      view.gpuView = view.gpuClip;
    });
  }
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
  // The GPU clip is disposed by TK_View::dispose when it leaves a GPU-layer parent; one without
  // a parent is simply dropped (it is bound to no controller then).
  TK_View::dispose();
  bmdClip.reset();
  gpuClip.reset();
  release();
}

TK_ClipState* TK_ClipView::addState(const runtime::ClassInfo& stateClass, double fps) {
  if (gpuClip) return gpuClip->addState(TK_GpuAssets::getClipTexturesByClass(stateClass), fps);
  return bmdClip ? bmdClip->addState(stateClass, fps) : nullptr;
}

// A disposed view has no clip: reads give 0 or false and everything else is ignored.
void TK_ClipView::onEnterFrame() {
  if (TK_IMovieClip* c = clip()) c->onEnterFrame();
}

void TK_ClipView::addFrameAction(std::uint32_t frame, const FrameAction& action) {
  if (TK_IMovieClip* c = clip()) c->addFrameAction(frame, action);
}

void TK_ClipView::nextFrame() {
  if (TK_IMovieClip* c = clip()) c->nextFrame();
}

void TK_ClipView::prevFrame() {
  if (TK_IMovieClip* c = clip()) c->prevFrame();
}

void TK_ClipView::play() {
  if (TK_IMovieClip* c = clip()) c->play();
}

void TK_ClipView::pause() {
  if (TK_IMovieClip* c = clip()) c->pause();
}

void TK_ClipView::stop() {
  if (TK_IMovieClip* c = clip()) c->stop();
}

void TK_ClipView::gotoAndStop(std::uint32_t frame) {
  if (TK_IMovieClip* c = clip()) c->gotoAndStop(frame);
}

void TK_ClipView::gotoAndPlay(std::uint32_t frame) {
  if (TK_IMovieClip* c = clip()) c->gotoAndPlay(frame);
}

void TK_ClipView::setCurrentState(std::uint32_t state) {
  if (TK_IMovieClip* c = clip()) c->setCurrentState(state);
}

void TK_ClipView::setCurrentFrame(std::uint32_t frame) {
  if (TK_IMovieClip* c = clip()) c->setCurrentFrame(frame);
}

void TK_ClipView::setReverse(bool v) {
  if (TK_IMovieClip* c = clip()) c->setReverse(v);
}

void TK_ClipView::setLoop(bool v) {
  if (TK_IMovieClip* c = clip()) c->setLoop(v);
}

void TK_ClipView::setFps(double v) {
  if (TK_IMovieClip* c = clip()) c->setFps(v);
}

std::uint32_t TK_ClipView::currentState() const { return clip() ? clip()->currentState() : 0; }
std::uint32_t TK_ClipView::currentFrame() const { return clip() ? clip()->currentFrame() : 0; }
std::uint32_t TK_ClipView::totalFrames() const { return clip() ? clip()->totalFrames() : 0; }
bool TK_ClipView::isLastFrame() const { return clip() && currentFrame() == totalFrames(); }
bool TK_ClipView::reverse() const { return clip() && clip()->reverse(); }
bool TK_ClipView::loop() const { return clip() && clip()->loop(); }
double TK_ClipView::fps() const { return clip() ? clip()->fps() : 0; }

TK_IMovieClip* TK_ClipView::clip() const {
  if (bmdClip) return bmdClip.get();
  return gpuClip.get();
}

}  // namespace tavik
