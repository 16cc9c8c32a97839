/*
 * Draws one queued clip into its asset's frame list and reports progress through events. TK_Render
 * listens, calls render() once, and calls destroy() when 100 arrives. A clip asset is drawn either
 * in one loop or in time slices on ENTER_FRAME, both through drawFrame(), which advances
 * currentFrame; other assets get a single frame. In a run on workers render() is not called, and
 * the query just holds the clip and asset.
 */
#include "tavik/platform/render/TK_RenderQuery.h"

#include "runtime/Clock.h"
#include "runtime/DisplayObjectContainer.h"
#include "runtime/VectorClip.h"
#include "tavik/platform/constatns/TK_SpriteType.h"
#include "tavik/platform/render/TK_Render.h"
#include "tavik/platform/render/TK_RenderEvent.h"

namespace tavik {

TK_RenderQuery::TK_RenderQuery(std::shared_ptr<runtime::DisplayObject> s, std::shared_ptr<TK_Asset> a)
    : sprite(std::move(s)), asset(std::move(a)) {
  if (auto* clip = dynamic_cast<runtime::VectorClip*>(sprite.get())) clip->stop();
}

TK_RenderQuery::~TK_RenderQuery() = default;

int TK_RenderQuery::totalFrames() const {
  auto* clip = dynamic_cast<runtime::VectorClip*>(sprite.get());
  return clip ? clip->totalFrames() : 1;
}

void TK_RenderQuery::render(bool usePreloader) {
  // After destroy() both are null, and the call returns without any report.
  if (!sprite || !asset) return;
  if (!asset->frames) asset->frames = std::make_shared<BmdFrames>();
  BmdFrames& frames = *asset->frames;
  if (asset->type != TK_SpriteType::BITMAP_CLIP) {
    if (frames.size() == 1) frames[0]->destroy();
    auto frame = TK_Render::getFrame(sprite, *asset);
    if (frames.empty()) {
      frames.push_back(std::move(frame));
    } else {
      frames[0] = std::move(frame);
    }
    report(100);
    return;
  }
  if (usePreloader) {
    // Nothing is drawn in this call; the flag lets destroy() undo the registration midway.
    listening_ = true;
    addEventListener(runtime::Event::ENTER_FRAME, runtime::delegate<&TK_RenderQuery::onEnterFrame>(this));
    return;
  }
  while (currentFrame <= totalFrames()) drawFrame();
  report(100);
}

void TK_RenderQuery::drawFrame() {
  if (auto* clip = dynamic_cast<runtime::VectorClip*>(sprite.get())) clip->gotoAndStop(currentFrame);
  BmdFrames& frames = *asset->frames;
  // currentFrame counts from 1, the list from 0: frame 3 goes to index 2.
  std::size_t at = static_cast<std::size_t>(currentFrame - 1);
  auto frame = TK_Render::getFrame(sprite, *asset);
  if (at < frames.size()) {
    if (frames[at]) frames[at]->destroy();
    frames[at] = std::move(frame);
  } else {
    frames.push_back(std::move(frame));
  }
  ++currentFrame;
}

void TK_RenderQuery::onEnterFrame(runtime::Event&) {
  if (!sprite || !asset) return;
  auto self = shared_from_this();  // the report below may drop the rasteriser's hold on it
  int start = runtime::Clock::getTimer();
  int total = totalFrames();
  if (currentFrame <= total) {
    // At least one frame is drawn per event, however slow, so the run always advances.
    do {
      drawFrame();
    } while (currentFrame <= total && runtime::Clock::getTimer() - start < TK_Render::MAX_FRAME_TIME);
  }
  auto* clip = dynamic_cast<runtime::VectorClip*>(sprite.get());
  int shown = clip ? clip->currentFrame() : total;
  if (shown >= total) {
    // Unhooked before the report, because its listener may destroy this query.
    listening_ = false;
    removeEventListener(runtime::Event::ENTER_FRAME, runtime::delegate<&TK_RenderQuery::onEnterFrame>(this));
    report(100);
    return;
  }
  // Stays below 100, which would end the query: frame 3 of 12 reports 25.
  report(static_cast<double>(shown) / total * 100);
}

void TK_RenderQuery::report(double value) {
  TK_RenderEvent e(TK_RenderEvent::RENDER_PROGRESS, value);
  dispatchEvent(e);
}

void TK_RenderQuery::destroy() {
  if (listening_) {
    listening_ = false;
    removeEventListener(runtime::Event::ENTER_FRAME, runtime::delegate<&TK_RenderQuery::onEnterFrame>(this));
  }
  // getFrame() leaves the clip in the shared container, so it is detached before being released.
  if (sprite)
    if (auto* p = sprite->parent()) p->removeChild(sprite.get());
  sprite.reset();
  asset.reset();
}

std::string TK_RenderQuery::toString() const { return asset ? asset->name : std::string(); }

}  // namespace tavik
