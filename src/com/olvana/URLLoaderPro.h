#pragma once
#include <any>
#include <cstdint>

#include "runtime/Timer.h"
#include "runtime/UrlLoader.h"
#include "runtime/Value.h"

namespace olvana {

// An HTTP request with a connect time-out: when none of its notices (open, progress, complete,
// ioError, securityError) came within `timeout` ms of load(), it raises "loaderTimeout" once.
// The request is not cancelled by that and may still complete; its status and end notices
// reach the caller as those of any UrlLoader. The timer runs on the runtime clock.
class URLLoaderPro : public runtime::UrlLoader {
 public:
  static constexpr const char* TIMEOUT = "loaderTimeout";

  explicit URLLoaderPro(double timeout = 1000);
  // Sends the request at once.
  URLLoaderPro(double timeout, const runtime::UrlRequest& request);
  ~URLLoaderPro() override;

  // Sends the request (its connection bounded by `timeout`) and starts the timer.
  void load(runtime::UrlRequest request);
  // Stops the timer and cancels the request.
  void close();

  double timeout = 1000;    // ms
  std::any payload;         // carried from the request to its reply handlers
  std::uint64_t batch = 0;  // the stored queue's batch of event records sent (0: none)

 private:
  void onTimer(runtime::Event& e);
  void onNotice(runtime::Event& e);
  void stopWatching();

  runtime::Timer timer_;
  bool watching_ = false;
};

}  // namespace olvana
