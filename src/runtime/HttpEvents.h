#pragma once
#include <cstddef>
#include <string>

#include "runtime/Event.h"

namespace runtime {

// The HTTP status of a finished request: 0 when none could be obtained (no connection, no
// answer, refused by policy). Type "httpStatus".
class HttpStatusEvent : public Event {
 public:
  static constexpr const char* HTTP_STATUS = "httpStatus";
  explicit HttpStatusEvent(int status) : Event(HTTP_STATUS), status(status) {}
  std::unique_ptr<Event> clone() const override { return std::make_unique<HttpStatusEvent>(*this); }
  int status;
};

// Bytes received so far; bytesTotal is 0 when the size is not known. Type "progress".
class ProgressEvent : public Event {
 public:
  static constexpr const char* PROGRESS = "progress";
  ProgressEvent(std::size_t loaded, std::size_t total) : Event(PROGRESS), bytesLoaded(loaded), bytesTotal(total) {}
  std::unique_ptr<Event> clone() const override { return std::make_unique<ProgressEvent>(*this); }
  std::size_t bytesLoaded;
  std::size_t bytesTotal;
};

// A failed request: "ioError" (network, time-out, HTTP status outside 2xx, size cap, bad data)
// or "securityError" (a URL refused by policy, a certificate that does not verify). The text
// holds no URL, so it may be logged.
class ErrorEvent : public Event {
 public:
  static constexpr const char* IO_ERROR = "ioError";
  static constexpr const char* SECURITY_ERROR = "securityError";
  ErrorEvent(std::string type, std::string text) : Event(std::move(type)), text(std::move(text)) {}
  std::unique_ptr<Event> clone() const override { return std::make_unique<ErrorEvent>(*this); }
  std::string text;
};

}  // namespace runtime
