#include "tavik/platform/textures/TK_DynamicAtlas.h"

#include "runtime/BitmapData.h"
#include "runtime/Clock.h"
#include "runtime/Errors.h"
#include "runtime/VectorClip.h"
#include "tavik/platform/render/TK_RenderEvent.h"
#include "tavik/platform/textures/TK_BmdAssets.h"
#include "tavik/platform/tweener/TK_Tweener.h"
#include "tavik/platform/utils/colorFilter/TK_AdjustColor.h"
#include "tavik/platform/utils/global/getClassName.h"

namespace tavik {

TK_DynamicAtlas::TK_DynamicAtlas(std::string name, std::string type, double scale, std::uint32_t space,
                                 std::uint32_t pad)
    : spacing(static_cast<int>(space)),
      padding(static_cast<int>(pad)),
      textureType(std::move(type)),
      scaleFactor(scale),
      name_(std::move(name)) {}

TK_DynamicAtlas::~TK_DynamicAtlas() { TK_Tweener::global().remove(this); }

void TK_DynamicAtlas::loadFromArray(const std::vector<const runtime::ClassInfo*>& assets, bool enablePadding) {
  for (const runtime::ClassInfo* cls : assets)
    if (cls) loadFromClass(*cls, enablePadding);
}

void TK_DynamicAtlas::loadFromClipsArray(const std::vector<ClipRecord>& assets, bool enablePadding) {
  for (const ClipRecord& r : assets) loadFromClip(r.clip, r.name, enablePadding);
}

namespace {
std::shared_ptr<runtime::DisplayObject> instanceOf(const runtime::ClassInfo& clipClass) {
  const auto* factory = clipClass.factoryAs<runtime::DisplayObjectFactory>();
  std::shared_ptr<runtime::DisplayObject> clip = factory && *factory ? (*factory)() : nullptr;
  if (!clip) throw runtime::Error(TK_BmdAssets::CLASS_ERROR + clipClass.qualifiedName);
  return clip;
}
}  // namespace

void TK_DynamicAtlas::loadFromClass(const runtime::ClassInfo& clipClass, bool enablePadding) {
  loadFromClip(instanceOf(clipClass), getClassName(clipClass), enablePadding);
}

void TK_DynamicAtlas::loadFromClassAsBitmap(const runtime::ClassInfo& clipClass, bool transparent) {
  childs.push_back(
      std::make_shared<TK_DynamicAtlasChild>(instanceOf(clipClass), getClassName(clipClass), 0, scaleFactor, transparent));
}

void TK_DynamicAtlas::loadFromClip(std::shared_ptr<runtime::DisplayObject> clip, const std::string& clipName,
                                   bool enablePadding) {
  if (!clip) throw runtime::ArgumentError("TK_DynamicAtlas: no clip to load under \"" + clipName + "\"");
  childs.push_back(std::make_shared<TK_DynamicAtlasChild>(std::move(clip), clipName, enablePadding ? padding : 0,
                                                          scaleFactor));
}

TK_DynamicAtlasData* TK_DynamicAtlas::createAtlasData() {
  auto page = std::make_unique<TK_DynamicAtlasData>(textureType, scaleFactor);
  page->name = name_ + "_" + std::to_string(data.size());
  data.push_back(std::move(page));
  return data.back().get();
}

void TK_DynamicAtlas::calculateAtlasSize() {
  // A frame must fit an empty page of the largest side, or pages would be made for ever.
  const int largest = data.front()->maxSize > TK_DynamicAtlasData::START_SIZE ? data.front()->maxSize
                                                                               : TK_DynamicAtlasData::START_SIZE;
  for (const auto& child : childs) {
    for (std::uint32_t f = 0; f < child->totalFrames; ++f) {
      const runtime::Rectangle& b = child->boundsVector[f];
      if (b.width + spacing > largest || b.height + spacing > largest)
        throw runtime::Error("TK_DynamicAtlas \"" + name_ + "\": frame " + std::to_string(f + 1) + " of \"" +
                             child->clipName + "\" (" + std::to_string(static_cast<long long>(b.width)) + " x " +
                             std::to_string(static_cast<long long>(b.height)) + " px with " + std::to_string(spacing) +
                             " px spacing) is larger than the largest page of " + std::to_string(largest) + " px");
    }
  }
  bool restart = true;
  while (restart) {
    restart = false;
    std::size_t pageIndex = 0;
    for (const auto& child : childs) {
      for (std::uint32_t f = 0; f < child->totalFrames && !restart; ++f) {
        const runtime::Rectangle& b = child->boundsVector[f];
        const int w = static_cast<int>(b.width) + spacing, h = static_cast<int>(b.height) + spacing;
        for (;;) {
          TK_DynamicAtlasData* page = data[pageIndex].get();
          runtime::Rectangle placed = page->maxRects->insert(w, h, TK_MaxRects::SHORT_SIDE_FIT);
          if (placed.height != 0) {
            child->pointsVector[f] = {placed.x, placed.y};
            child->atlasData[f] = page;
            break;
          }
          if (page->size < page->maxSize) {
            // Grow this page and place everything again from the first frame.
            page->increaseSize();
            for (const auto& p : data) {
              if (p.get() == page) continue;
              p->maxRects = std::make_unique<TK_MaxRects>(p->size, p->size);
            }
            restart = true;
            break;
          }
          ++pageIndex;
          if (pageIndex == data.size()) createAtlasData();
        }
      }
      if (restart) break;
    }
  }
  for (const auto& page : data) page->initBitmapData();
}

void TK_DynamicAtlas::startRendering(bool fast) {
  fastMode = fast;
  if (!isLoaded && data.empty()) {
    createAtlasData();
    try {
      calculateAtlasSize();
    } catch (...) {
      data.clear();  // a later run packs again
      throw;
    }
  } else {
    for (const auto& page : data) page->initBitmapData();
  }
  prepareChildsArray();
  renderNextFrame();
}

void TK_DynamicAtlas::prepareChildsArray() {
  childsForRender = childs;
  nextChild_ = 0;
  currentChild.reset();
}

void TK_DynamicAtlas::renderNextFrame() {
  auto alive = lifeToken();
  while (currentChild || nextChild_ < childsForRender.size()) {
    int started = runtime::Clock::getTimer();
    if (!currentChild) {
      currentChild = childsForRender[nextChild_++];
      currentChild->gotoFrame(1);
    }
    currentChild->render();
    std::uint32_t frame = currentChild->currentFrame();
    if (frame == 0 || frame >= currentChild->totalFrames) {
      currentChild.reset();
      TK_RenderEvent e(TK_RenderEvent::SPRITE_RENDERED, 0);
      dispatchEvent(e);
      if (!*alive) return;
    } else {
      currentChild->gotoFrame(frame + 1);
    }
    frameTime += runtime::Clock::getTimer() - started;
    if (!fastMode && frameTime > MAX_FRAME_TIME) {
      frameTime = 0;
      TK_Tweener::global().addTimeoutFrom(this, 1, [this] { renderNextFrame(); });
      return;
    }
  }
  stopRendering();
}

void TK_DynamicAtlas::stopRendering() {
  setColorFilter();
  childsForRender.clear();
  nextChild_ = 0;
  isLoaded = true;
  TK_RenderEvent e(TK_RenderEvent::RENDER_COMPLETE, 0);
  dispatchEvent(e);
}

void TK_DynamicAtlas::setColorFilter(int brightness, int contrast, int saturation, int hue) {
  runtime::ColorMatrixFilter filter = TK_AdjustColor::getFilter(brightness, contrast, saturation, hue);
  for (const auto& page : data) {
    if (!page->bitmapData || page->bitmapData->disposed()) continue;
    page->bitmapData->applyFilter(*page->bitmapData, page->bitmapData->rect(), {0, 0}, filter);
  }
}

}  // namespace tavik
