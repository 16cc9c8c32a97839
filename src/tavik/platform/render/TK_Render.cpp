#include "tavik/platform/render/TK_Render.h"

#include <algorithm>
#include <cmath>

#include "runtime/Clock.h"
#include "runtime/DisplayObjectContainer.h"
#include "runtime/Errors.h"
#include "runtime/Numbers.h"
#include "runtime/Shape.h"
#include "runtime/Stage.h"
#include "tavik/platform/constatns/TK_GlobalConstants.h"
#include "tavik/platform/math/TK_Math.h"
#include "tavik/platform/render/TK_RenderEvent.h"
#include "tavik/platform/tweener/TK_Tweener.h"
#include "tavik/platform/utils/colorFilter/TK_AdjustColor.h"

namespace tavik {

const std::shared_ptr<TK_BmdTexture>& TK_Render::EMPTY_FRAME() {
  static const auto* frame = new std::shared_ptr<TK_BmdTexture>(std::make_shared<TK_BmdTexture>(
      std::make_shared<runtime::BitmapData>(1, 1, true, 0), runtime::Rectangle{0, 0, 0, 0}));
  return *frame;
}

TK_Sprite& TK_Render::container() {
  static auto* sprite = new std::shared_ptr<TK_Sprite>(std::make_shared<TK_Sprite>());
  return **sprite;
}

TK_Render::TK_Render() = default;

TK_Render::~TK_Render() {
  TK_Tweener::global().remove(this);
  for (auto& q : queries) q->destroy();
  if (query) stopQuery(query);
}

void TK_Render::setColorFilter(int brightness, int contrast, int saturation, int hue) {
  colorFilter = TK_AdjustColor::getFilter(brightness, contrast, saturation, hue);
}

void TK_Render::addQuery(std::shared_ptr<runtime::DisplayObject> sprite, std::shared_ptr<TK_Asset> asset) {
  if (colorFilter && sprite) sprite->setFilters({*colorFilter});
  queries.push_back(std::make_shared<TK_RenderQuery>(std::move(sprite), std::move(asset)));
}

void TK_Render::renderAll(bool preloader) {
  usePreloader = preloader;
  if (queries.empty()) {
    dispatchProgress(100, true);
    return;
  }
  if (usePreloader) {
    // Bound to this rasteriser, so that reset() cancels it.
    TK_Tweener::global().addTimeoutFrom(this, 1, [this] { renderNextQuery(); });
  } else {
    renderNextQuery();
  }
}

void TK_Render::renderNextQuery() {
  if (destroyed_ || queries.empty()) return;
  timer = runtime::Clock::getTimer();
  ++completed;
  query = queries.front();
  queries.pop_front();
  query->addEventListener(TK_RenderEvent::RENDER_PROGRESS, runtime::delegate<&TK_Render::renderProgress>(this));
  std::shared_ptr<TK_RenderQuery> running = query;
  running->render(usePreloader);
  // The run may have ended (and this rasteriser been destroyed) inside render().
}

void TK_Render::renderProgress(runtime::Event& event) {
  auto* e = dynamic_cast<TK_RenderEvent*>(&event);
  if (!e || !query) return;
  double v = e->value;
  double total = static_cast<double>(queries.size()) + completed;
  double overall = std::floor((completed - 1) / total * 100 + v * (1 / total) + 0.5);
  if (v < 100) {
    dispatchProgress(overall, false);
    return;
  }
  std::shared_ptr<TK_RenderQuery> finished = std::move(query);
  stopQuery(finished);
  frameTime += runtime::Clock::getTimer() - timer;
  if (queries.empty()) {
    reset();
    dispatchProgress(overall, true);  // ends the run: nothing of this object is touched after it
    return;
  }
  auto alive = lifeToken();
  dispatchProgress(overall, false);
  if (!*alive || destroyed_) return;
  if (usePreloader && frameTime > MAX_FRAME_TIME) {
    frameTime = 0;
    TK_Tweener::global().addTimeout(1, [this, alive] {
      if (*alive) renderNextQuery();
    });
  } else {
    renderNextQuery();
  }
}

void TK_Render::dispatchProgress(double value, bool endsRun) {
  TK_RenderEvent e(TK_RenderEvent::RENDER_PROGRESS, value);
  e.endsRun = endsRun;
  dispatchEvent(e);
}

void TK_Render::stopQuery(const std::shared_ptr<TK_RenderQuery>& q) {
  q->removeEventListener(TK_RenderEvent::RENDER_PROGRESS, runtime::delegate<&TK_Render::renderProgress>(this));
  q->destroy();
}

void TK_Render::reset() {
  for (auto& q : queries) stopQuery(q);
  queries.clear();
  TK_Tweener::global().remove(this);
  completed = 0;
}

void TK_Render::destroy() {
  reset();
  if (query) {
    std::shared_ptr<TK_RenderQuery> running = std::move(query);
    stopQuery(running);
  }
  destroyed_ = true;
}

std::shared_ptr<TK_BmdTexture> TK_Render::getFrame(const std::shared_ptr<runtime::DisplayObject>& sprite,
                                                   const TK_Asset& asset) {
  TK_Sprite& box = container();
  box.removeAll();
  box.addChild(sprite);
  bool withStrokes = asset.alpha && !asset.quality;
  runtime::Rectangle rect = withStrokes ? sprite->getBounds(&box) : sprite->getRect(&box);
  if (!(rect.width > 0) || !(rect.height > 0)) return EMPTY_FRAME()->clone();
  TK_Math::roundRect(rect);
  if (asset.padding > 0) TK_Math::resizeRect(rect, asset.padding, asset.padding);
  auto bitmap = std::make_shared<runtime::BitmapData>(runtime::toInt32(rect.width), runtime::toInt32(rect.height),
                                                      asset.alpha, asset.alpha ? 0u : 0xFF000000u);
  runtime::Matrix shift = runtime::Matrix::translation(-rect.x, -rect.y);
  bitmap->draw(box, &shift, nullptr, true, asset.quality.value_or("high"));
  return std::make_shared<TK_BmdTexture>(std::move(bitmap), rect);
}

std::shared_ptr<runtime::BitmapData> TK_Render::quickRender(const std::shared_ptr<runtime::DisplayObject>& sprite,
                                                            bool alpha, bool smoothing, bool autoReplace,
                                                            const runtime::Rectangle* given) {
  runtime::DisplayObjectContainer* parent = sprite->parent();
  if (autoReplace && !parent) throw runtime::ArgumentError("quickRender: a sprite to replace must have a parent.");
  runtime::Rectangle rect = given ? *given : sprite->getBounds(sprite.get());
  TK_Math::roundRect(rect);
  int width = std::max(1, runtime::toInt32(rect.width)), height = std::max(1, runtime::toInt32(rect.height));
  auto bitmap = std::make_shared<runtime::BitmapData>(width, height, alpha, 0);
  runtime::Matrix shift = runtime::Matrix::translation(-rect.x, -rect.y);
  const runtime::Stage* stage = TK_GlobalConstants::STAGE;
  bitmap->draw(*sprite, &shift, nullptr, smoothing, stage ? stage->quality() : "high");
  if (autoReplace) {
    int index = parent->getChildIndex(sprite.get());
    auto shape = std::make_shared<runtime::Shape>();
    shape->setX(sprite->x());
    shape->setY(sprite->y());
    runtime::Matrix fill = runtime::Matrix::translation(rect.x, rect.y);
    shape->graphics().beginBitmapFill(bitmap, &fill, false, smoothing);
    shape->graphics().drawRect(rect.x, rect.y, rect.width, rect.height);
    shape->graphics().endFill();
    parent->removeChild(sprite.get());
    parent->addChildAt(shape, index);
  }
  return bitmap;
}

}  // namespace tavik
