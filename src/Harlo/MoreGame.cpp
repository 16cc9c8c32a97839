/*
 * Builds a strip of clickable icon slots from a configuration and opens a store page when one is
 * clicked. The constructor copies the layout and the data and makes the slots at once; their
 * pictures arrive later through loader events. Each slot's name carries the index of its game, and
 * the click handler turns that name back into a bundle id. The container holds the slots too, so
 * the destructor has to take them out again.
 */
#include "Harlo/MoreGame.h"

#include <cairo.h>

#include <charconv>
#include <cstring>
#include <random>

#include "runtime/Application.h"
#include "runtime/Bitmap.h"
#include "runtime/BitmapData.h"
#include "runtime/HttpEvents.h"
#include "runtime/Log.h"
#include "runtime/MouseEvent.h"
#include "runtime/PictureLoader.h"
#include "runtime/Sprite.h"
#include "runtime/TextField.h"

namespace harlo {

using runtime::delegate;

// The picture loader of a slot: shows the picture once it has loaded, scaled to side x side px.
class MoreGame::Picture : public runtime::Sprite {
 public:
  explicit Picture(int side) : side_(side) {
    loader_.addEventListener(runtime::Event::COMPLETE, delegate<&Picture::onLoaded>(this));
    loader_.addEventListener(runtime::ErrorEvent::IO_ERROR, delegate<&Picture::onFailed>(this));
    loader_.addEventListener(runtime::ErrorEvent::SECURITY_ERROR, delegate<&Picture::onFailed>(this));
  }
  // The loader's listeners point at this object, so a load still under way is closed before the
  // object goes.
  ~Picture() override { loader_.close(); }

  void load(const std::string& url) {
    // Without an address the slot keeps its caption and stays clickable; it just has no picture.
    if (url.empty()) {
      runtime::trace("MoreGame: an icon without a picture address");
      return;
    }
    loader_.load(url);
  }

 private:
  void onFailed(runtime::Event& e) {
    auto* err = dynamic_cast<runtime::ErrorEvent*>(&e);
    runtime::trace("MoreGame: an icon picture did not load: " + (err ? err->text : std::string()));
  }
  void onLoaded(runtime::Event&) {
    const runtime::PixelImage& p = loader_.picture();
    // An empty picture would make the scale factors below divide by zero.
    if (p.width < 1 || p.height < 1) return;
    auto data = std::make_shared<runtime::BitmapData>(p.width, p.height, true, 0);
    cairo_surface_t* surface = data->surface();
    cairo_surface_flush(surface);
    // Copied row by row because a cairo row may be longer than its pixels, while the source rows
    // lie packed at width * 4 bytes. Cairo requires the flush before its pixels are written
    // directly and the dirty mark afterwards, or it may draw from stale content.
    for (int y = 0; y < p.height; ++y)
      std::memcpy(cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface),
                  p.pixels.data() + static_cast<std::size_t>(y) * p.width, static_cast<std::size_t>(p.width) * 4);
    cairo_surface_mark_dirty(surface);
    data->changed();
    auto bitmap = std::make_shared<runtime::Bitmap>(data, true);
    // The two axes scale separately, so a picture that is not square is distorted to fit: 100 x 50
    // with a side of 60 gets the factors 0.6 and 1.2.
    bitmap->setScaleX(static_cast<double>(side_) / p.width);
    bitmap->setScaleY(static_cast<double>(side_) / p.height);
    addChild(bitmap);
  }

  runtime::PictureLoader loader_;
  int side_;
};

MoreGame::MoreGame(std::shared_ptr<runtime::DisplayObjectContainer> moreGameMC, const ShellConfig& data,
                   const ShellSettings& settings)
    : iconCount(data.iconConfig.iconCount), iconWidth(data.iconConfig.iconWidth), startX(data.iconConfig.startX),
      startY(data.iconConfig.startY), iconOffesetX(data.iconConfig.iconOffesetX),
      iconOffesetY(data.iconConfig.iconOffesetY), moreGame_(std::move(moreGameMC)), data_(data), settings_(settings) {
  createGameIcon();
}

// The container outlives the strip and shares ownership of the slots. Left there, they would send
// clicks to a destroyed object.
MoreGame::~MoreGame() {
  for (auto& slot : slots_) {
    slot->removeEventListener(runtime::MouseEvent::CLICK, delegate<&MoreGame::onClick>(this));
    moreGame_->removeChild(slot.get());
  }
}

void MoreGame::createGameIcon() {
  std::function<int(int)> draw = settings_.drawIndex;
  if (!draw) {
    // The engine sits behind a shared pointer because the lambda's own captures are const, and
    // each draw must advance the engine's state.
    auto engine = std::make_shared<std::mt19937>(std::random_device{}());
    draw = [engine](int n) { return std::uniform_int_distribution<int>(0, n - 1)(*engine); };
  }
  const int n = static_cast<int>(data_.moreGames.size());
  // Draws are independent, so one game can fill several slots. With an empty `moreGames` the strip
  // ends after the featured slot.
  for (int i = 0; i < iconCount; ++i) {
    if (i == 0) {
      addSlot(i, data_.featured, "-1");
      continue;
    }
    if (n == 0) break;
    int index = draw(n);
    // A draw function supplied through the settings may return an index out of range; it then
    // counts as 0.
    if (index < 0 || index >= n) index = 0;
    addSlot(i, data_.moreGames[static_cast<std::size_t>(index)], std::to_string(index));
  }
}

void MoreGame::addSlot(int i, const ShellGame& game, const std::string& name) {
  auto slot = std::make_shared<runtime::Sprite>();
  // The offset runs per slot: startX 20 and iconOffesetX 70 put slot 2 at 160. The product is
  // taken in double because the offsets are read without bounds and could overflow an int.
  slot->setX(startX + static_cast<double>(i) * iconOffesetX);
  slot->setY(startY + static_cast<double>(i) * iconOffesetY);
  slot->setName(name);
  slot->setMouseChildren(false);
  slot->addEventListener(runtime::MouseEvent::CLICK, delegate<&MoreGame::onClick>(this));

  auto caption = std::make_shared<runtime::TextField>();
  runtime::TextFormat format;
  format.size = 12;
  format.color = 0xFFFFFF;
  format.align = runtime::TextAlign::Center;
  caption->setDefaultTextFormat(format);
  caption->setSelectable(false);
  caption->setWidth(120);
  caption->setHeight(20);
  // Centres the 120 px caption under the icon: with iconWidth 80 it runs from -20 to 100, around
  // the middle at 40.
  caption->setX(iconWidth / 2.0 - 60);
  caption->setY(iconWidth + 5.0);
  caption->setText(game.name);
  slot->addChild(caption);

  auto picture = std::make_shared<Picture>(iconWidth);
  slot->addChild(picture);
  picture->load(game.icon);

  moreGame_->addChild(slot);
  slots_.push_back(slot);
}

void MoreGame::onClick(runtime::Event& e) {
  auto* slot = dynamic_cast<runtime::DisplayObject*>(e.currentTarget());
  if (!slot) return;
  const std::string& name = slot->name();
  std::string bundle;
  if (name == "-1") {
    bundle = data_.featured.bundleID;
  } else {
    // The whole name must parse as an index within `moreGames`. Otherwise `bundle` stays empty,
    // storePage returns none and the click opens nothing.
    std::size_t index = 0;
    auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), index);
    if (ec == std::errc() && end == name.data() + name.size() && index < data_.moreGames.size())
      bundle = data_.moreGames[index].bundleID;
  }
  if (auto page = settings_.storePage(bundle)) runtime::Application::instance().openUrl(*page, "_blank");
}

}  // namespace harlo
