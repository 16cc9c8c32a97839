#pragma once
// Private to the operations SDK.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/UrlLoader.h"

namespace olvana::detail {

// What a request's owner does with its end: every request ends in exactly one of onComplete
// (a 2xx reply) and onFailure (any other status, no answer, a refused address), after onStatus.
struct Reply {
  std::function<void(int status)> onStatus;
  std::function<void(const std::string& body)> onComplete;
  std::function<void(int status, const std::string& text)> onFailure;
};

// The SDK's requests in flight. The set owns each request from add() until its end; a request
// that ended is freed by the next releaseFinished() (never inside its own notice). Dropping the
// set cancels every request in it, and no handler of those runs any more.
class RequestSet {
 public:
  // Takes the request and ties its notices to the reply's handlers; returns it, to be loaded.
  runtime::UrlLoader& add(std::unique_ptr<runtime::UrlLoader> loader, Reply reply);
  // Frees the requests that ended since the last call (once a frame).
  void releaseFinished();
  std::size_t size() const { return requests_.size(); }

 private:
  void retire(runtime::UrlLoader* loader);

  std::vector<std::unique_ptr<runtime::UrlLoader>> requests_;
  std::vector<std::unique_ptr<runtime::UrlLoader>> finished_;
};

}  // namespace olvana::detail
