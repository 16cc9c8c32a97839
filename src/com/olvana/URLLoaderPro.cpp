/*
 * Adds a one-shot watch for the first sign of life to a URL request. load() ties a timer and the
 * five notices to this object, and whichever comes first takes the whole watch down through
 * stopWatching(). A silent request thus raises the time-out, and an answered one does not.
 */
#include "com/olvana/URLLoaderPro.h"

#include "runtime/HttpEvents.h"

namespace olvana {
namespace {
constexpr int kFirst = 1 << 20;  // ahead of the caller's listeners
const char* const kNotices[] = {runtime::Event::OPEN, runtime::ProgressEvent::PROGRESS, runtime::Event::COMPLETE,
                                runtime::ErrorEvent::IO_ERROR, runtime::ErrorEvent::SECURITY_ERROR};
}  // namespace

URLLoaderPro::URLLoaderPro(double timeout) : timeout(timeout), timer_(timeout) {}

URLLoaderPro::URLLoaderPro(double timeout, const runtime::UrlRequest& request) : URLLoaderPro(timeout) {
  load(request);
}

URLLoaderPro::~URLLoaderPro() { stopWatching(); }

void URLLoaderPro::load(runtime::UrlRequest request) {
  // A second load() would otherwise leave the earlier watch's listeners registered beside the new
  // ones.
  stopWatching();
  timer_.addEventListener(runtime::Event::TIMER, runtime::delegate<&URLLoaderPro::onTimer>(this));
  timer_.setDelay(timeout);
  // Registered before the request is sent, so that a notice raised while it is being sent is
  // caught too.
  for (const char* type : kNotices) addEventListener(type, runtime::delegate<&URLLoaderPro::onNotice>(this), kFirst);
  watching_ = true;
  request.connectTimeoutMs = timeout;
  runtime::UrlLoader::load(std::move(request));
  timer_.reset();
  timer_.start();
}

void URLLoaderPro::close() {
  stopWatching();
  runtime::UrlLoader::close();
}

void URLLoaderPro::stopWatching() {
  timer_.stop();
  if (!watching_) return;
  watching_ = false;
  timer_.removeEventListener(runtime::Event::TIMER, runtime::delegate<&URLLoaderPro::onTimer>(this));
  for (const char* type : kNotices) removeEventListener(type, runtime::delegate<&URLLoaderPro::onNotice>(this));
}

void URLLoaderPro::onNotice(runtime::Event&) { stopWatching(); }

void URLLoaderPro::onTimer(runtime::Event&) {
  // The watch ends before the dispatch, so a handler may call load() again without its new watch
  // being torn down here.
  stopWatching();
  runtime::Event timedOut(TIMEOUT);
  dispatchEvent(timedOut);
}

}  // namespace olvana
