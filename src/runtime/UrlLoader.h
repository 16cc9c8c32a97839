#pragma once
#include <cstddef>
#include <memory>
#include <string>

#include "runtime/EventDispatcher.h"
#include "runtime/HttpEvents.h"
#include "runtime/UrlRequest.h"

namespace runtime {

// Loads one URL at a time over HTTP(S), driven once per frame by FramePollers; every event is
// dispatched from that poll on the main thread, never inside load(). Per request, in order:
// "open" once the request is under way, "progress" as bytes arrive, then exactly one
// "httpStatus" (HttpStatusEvent) followed by exactly one of "complete" (a 2xx reply; the body
// is data()), "ioError" or "securityError" (ErrorEvent). Destroying the loader or calling
// close() or load() again cancels the request; its remaining events are not dispatched.
class UrlLoader : public EventDispatcher {
 public:
  UrlLoader();
  ~UrlLoader() override;

  void load(UrlRequest request);
  void close();

  bool loading() const { return transfer_ != nullptr; }
  // The reply body of the last request (also after a non-2xx status).
  const std::string& data() const { return data_; }
  int status() const { return status_; }
  std::size_t bytesLoaded() const { return data_.size(); }
  std::size_t bytesTotal() const { return bytesTotal_; }

  // Requests in flight over every loader (diagnostics and tests).
  static std::size_t activeCount();
  // True for an http or https URL whose host is a loopback address.
  static bool isLoopbackUrl(const std::string& url);
  // The time-out a request runs with (and that its time-out error names), ms: the requested one
  // when it is a finite number of at least 1 (at most 2^31 - 1), else the default 30000.
  static long timeoutMsFor(double requestedMs);

  struct Transfer;  // the request in flight (UrlLoader.cpp)

 private:
  friend struct HttpClient;
  std::unique_ptr<Transfer> transfer_;
  std::string data_;
  int status_ = 0;
  std::size_t bytesTotal_ = 0;
  unsigned generation_ = 0;  // bumped by every load and close
};

}  // namespace runtime
