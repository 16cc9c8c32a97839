/*
 * Loads a logo picture and, once it arrives, turns it into a bitmap attached to a target
 * container. The constructor picks the address and starts the load; the rest runs from events,
 * with onLoaded() building the children and the pointer handlers acting on them. The target is
 * held weakly, so each handler that uses it locks it first and copes with its absence.
 */
#include "script/branding/DovraLogo.h"

#include <cairo.h>

#include <cstring>

#include "runtime/Application.h"
#include "runtime/Bitmap.h"
#include "runtime/BitmapData.h"
#include "runtime/ColorTransform.h"
#include "runtime/Errors.h"
#include "runtime/HttpEvents.h"
#include "runtime/Log.h"
#include "runtime/MouseEvent.h"
#include "runtime/UrlLoader.h"
#include "script/branding/Dovra.h"

namespace script {
namespace {

bool isHttps(const std::string& url) { return url.rfind("https://", 0) == 0 && url.size() > 8; }

// https, or plain http to this machine (development servers).
bool allowed(const std::string& url) { return isHttps(url) || runtime::UrlLoader::isLoopbackUrl(url); }

// An answer from the page that is not https, or a call that throws runtime::Error, falls through
// to the endpoint. Plain http to this machine can therefore come only from the endpoint setting.
std::string logoAddress() {
  runtime::ScriptBridge& bridge = runtime::Application::instance().scriptBridge();
  if (bridge.available()) {
    try {
      std::string url = bridge.call("getLogoUrl").asString();
      if (isHttps(url)) return url;
    } catch (const runtime::Error&) {
    }
  }
  return DovraLogo::endpoint;
}

}  // namespace

void DovraLogo::add(runtime::DisplayObjectContainer*, const std::string&, bool) {}

double DovraLogo::scaleOf(const std::string& size) {
  if (size == "small") return 0.5;
  if (size == "medium") return 0.6;
  if (size == "large") return 0.75;
  return 1;
}

DovraLogo::DovraLogo(const std::shared_ptr<runtime::DisplayObjectContainer>& target, std::string size, bool enabled)
    : target_(target), size_(std::move(size)), enabled_(enabled) {
  // The listeners go on before load() starts, so that no outcome can be missed.
  loader_.addEventListener(runtime::Event::COMPLETE, runtime::delegate<&DovraLogo::onLoaded>(this));
  loader_.addEventListener(runtime::ErrorEvent::IO_ERROR, runtime::delegate<&DovraLogo::onFailed>(this));
  loader_.addEventListener(runtime::ErrorEvent::SECURITY_ERROR, runtime::delegate<&DovraLogo::onFailed>(this));
  std::string url = logoAddress();
  if (allowed(url)) {
    loader_.load(url);
  } else {
    runtime::trace("DovraLogo: the logo address is not https; nothing is loaded");
  }
}

DovraLogo::~DovraLogo() { loader_.close(); }

void DovraLogo::onFailed(runtime::Event&) { runtime::trace("DovraLogo: the logo could not be loaded"); }

void DovraLogo::onLoaded(runtime::Event&) {
  auto target = target_.lock();
  const runtime::PixelImage& picture = loader_.picture();
  // The target may have gone while the picture was loading; then nothing is built.
  if (!target || picture.width < 1 || picture.height < 1) return;
  auto data = std::make_shared<runtime::BitmapData>(picture.width, picture.height, true, 0);
  cairo_surface_t* surface = data->surface();
  // Cairo requires a flush before its pixels are written directly and a mark-dirty afterwards, or
  // it may work from stale contents.
  cairo_surface_flush(surface);
  // Copied row by row because Cairo's stride may exceed width * 4, while the source rows are
  // packed: at width 3, row 2 starts at element 6.
  for (int y = 0; y < picture.height; ++y)
    std::memcpy(cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface),
                picture.pixels.data() + static_cast<std::size_t>(y) * picture.width,
                static_cast<std::size_t>(picture.width) * 4);
  cairo_surface_mark_dirty(surface);
  data->changed();
  auto logo = std::make_shared<runtime::Bitmap>(data, true);
  double scale = scaleOf(size_);
  logo->setScaleX(scale);
  logo->setScaleY(scale);
  logo->setMouseEnabled(false);
  // Half the scaled size to the left and up: a picture 200 wide at 0.6 gets x = -60 and spans -60
  // to 60.
  logo->setX(-picture.width * scale / 2);
  logo->setY(-picture.height * scale / 2);
  logo_ = logo;
  addChild(logo);
  if (enabled_) {
    // A fully transparent rectangle takes the pointer events, as the bitmap's own are switched
    // off. Its bounds are read after scaling and placing, so they match the logo as shown.
    auto hit = std::make_shared<runtime::Sprite>();
    runtime::Rectangle b = logo->getBounds(this);
    hit->graphics().beginFill(0, 0);
    hit->graphics().drawRect(b.x, b.y, b.width, b.height);
    hit->graphics().endFill();
    hit->addEventListener(runtime::MouseEvent::MOUSE_OVER, runtime::delegate<&DovraLogo::onOver>(this));
    hit->addEventListener(runtime::MouseEvent::MOUSE_OUT, runtime::delegate<&DovraLogo::onOut>(this));
    hit->addEventListener(runtime::MouseEvent::MOUSE_DOWN, runtime::delegate<&DovraLogo::onPress>(this));
    addChild(hit);
  }
  // shared_from_this() needs an owning shared_ptr, which does not exist yet inside the
  // constructor; here it does.
  target->addChild(shared_from_this());
  setVisible(false);
}

void DovraLogo::onOver(runtime::Event&) {
  if (auto target = target_.lock()) {
    // The scale is set, not multiplied, so repeated events do not add up. onOut() puts it to 1,
    // whatever it was before.
    target->setScaleX(1.025);
    target->setScaleY(1.025);
  }
  if (logo_) {
    runtime::ColorTransform ct;
    ct.redOffset = ct.greenOffset = ct.blueOffset = 20;
    logo_->setColorTransform(ct);
  }
}

void DovraLogo::onOut(runtime::Event&) {
  if (auto target = target_.lock()) {
    target->setScaleX(1);
    target->setScaleY(1);
  }
  if (logo_) logo_->setColorTransform(runtime::ColorTransform());
}

void DovraLogo::onPress(runtime::Event&) { Dovra::gotoDovra(); }

}  // namespace script
