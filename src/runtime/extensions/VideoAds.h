#pragma once
#include <string>

#include "runtime/extensions/NativeExtension.h"

namespace runtime {

// A full-screen video ad network. Notices: "videoStarted", "videoCompleted", and "videoClosed"
// for a video that ended without completing (skipped or failed).
class VideoAds : public NativeExtension {
 public:
  static constexpr const char* kClassName = "runtime.extensions.VideoAds";
  static constexpr const char* VIDEO_STARTED = "videoStarted";
  static constexpr const char* VIDEO_COMPLETED = "videoCompleted";
  static constexpr const char* VIDEO_CLOSED = "videoClosed";

  virtual bool isSupported() const = 0;
  virtual void setGameId(const std::string& gameId) = 0;
  virtual bool isReady() const = 0;
  virtual void show() = 0;
};

}  // namespace runtime
