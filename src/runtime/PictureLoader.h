#pragma once
#include <memory>
#include <string>

#include "runtime/EventDispatcher.h"
#include "runtime/PixelImage.h"
#include "runtime/UrlLoader.h"

namespace runtime {

// Loads a PNG or JPEG picture from a URL (the rules of UrlLoader apply) and decodes it. Events
// from the frame poll: "complete" when picture() holds the pixels, or "ioError" /
// "securityError" (ErrorEvent) when the load or the decoding failed.
class PictureLoader : public EventDispatcher {
 public:
  static constexpr std::size_t kMaxBytes = 8 * 1024 * 1024;

  PictureLoader();
  ~PictureLoader() override;

  void load(const std::string& url, double timeoutMs = 30000);
  void close() { loader_.close(); }
  // The decoded picture after "complete", else empty.
  const PixelImage& picture() const { return picture_; }

 private:
  void onComplete(Event& e);
  void onError(Event& e);

  UrlLoader loader_;
  PixelImage picture_;
};

}  // namespace runtime
