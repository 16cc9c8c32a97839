/*
 * Chains a URL transfer to the image decoder: onComplete() decodes the received bytes and reports
 * a decoding failure as "ioError", while onError() passes on both failure events of the transfer.
 */
#include "runtime/PictureLoader.h"

#include "runtime/ImageDecoder.h"

namespace runtime {

PictureLoader::PictureLoader() {
  loader_.addEventListener(Event::COMPLETE, delegate<&PictureLoader::onComplete>(this));
  loader_.addEventListener(ErrorEvent::IO_ERROR, delegate<&PictureLoader::onError>(this));
  loader_.addEventListener(ErrorEvent::SECURITY_ERROR, delegate<&PictureLoader::onError>(this));
}

PictureLoader::~PictureLoader() = default;

void PictureLoader::load(const std::string& url, double timeoutMs) {
  // Emptied first, so a failed load leaves no earlier picture behind.
  picture_ = {};
  UrlRequest r;
  r.url = url;
  r.timeoutMs = timeoutMs;
  r.maxResponseBytes = kMaxBytes;
  loader_.load(r);
}

void PictureLoader::onComplete(Event&) {
  std::string error;
  auto img = ImageDecoder::decode(loader_.data(), &error);
  if (!img) {
    ErrorEvent e(ErrorEvent::IO_ERROR, error);
    dispatchEvent(e);
    return;
  }
  picture_ = std::move(*img);
  Event e(Event::COMPLETE);
  dispatchEvent(e);
}

void PictureLoader::onError(Event& e) {
  auto* err = dynamic_cast<ErrorEvent*>(&e);
  // Sent on under the same type; an event that is not an ErrorEvent gets an empty text.
  ErrorEvent copy(e.type(), err ? err->text : std::string());
  dispatchEvent(copy);
}

}  // namespace runtime
