/*
 * Owns the running requests and turns their notices into calls of the reply's handlers. add() ties
 * the listeners, and the end of a request moves it from requests_ to finished_ before its handler
 * runs. releaseFinished() destroys it later, outside its own dispatch. The listeners hold a plain
 * pointer to the set, so the set must stay at its address while they can run.
 */
#include "com/olvana/detail/RequestSet.h"

#include <algorithm>

#include "runtime/HttpEvents.h"

namespace olvana::detail {

runtime::UrlLoader& RequestSet::add(std::unique_ptr<runtime::UrlLoader> owned, Reply reply) {
  runtime::UrlLoader* loader = owned.get();
  // Shared between the status and failure listeners; it stays 0 when no status notice came, which
  // onFailure then reports.
  auto status = std::make_shared<int>(0);
  loader->addEventListener(runtime::HttpStatusEvent::HTTP_STATUS,
                           runtime::EventListener::closure([status, reply](runtime::Event& e) {
                             auto* s = dynamic_cast<runtime::HttpStatusEvent*>(&e);
                             *status = s ? s->status : 0;
                             if (reply.onStatus) reply.onStatus(*status);
                           }));
  loader->addEventListener(runtime::Event::COMPLETE,
                           runtime::EventListener::closure([this, loader, reply](runtime::Event&) {
                             std::string body = loader->data();
                             // Retired before the handler runs, so size() no longer counts this
                             // request and the handler may add a new one.
                             retire(loader);
                             if (reply.onComplete) reply.onComplete(body);
                           }));
  auto failed = runtime::EventListener::closure([this, loader, status, reply](runtime::Event& e) {
    auto* err = dynamic_cast<runtime::ErrorEvent*>(&e);
    std::string text = err ? err->text : e.type();
    retire(loader);
    if (reply.onFailure) reply.onFailure(*status, text);
  });
  loader->addEventListener(runtime::ErrorEvent::IO_ERROR, failed);
  loader->addEventListener(runtime::ErrorEvent::SECURITY_ERROR, failed);
  requests_.push_back(std::move(owned));
  return *loader;
}

void RequestSet::releaseFinished() { finished_.clear(); }

void RequestSet::retire(runtime::UrlLoader* loader) {
  auto it = std::find_if(requests_.begin(), requests_.end(), [&](const auto& r) { return r.get() == loader; });
  if (it == requests_.end()) return;
  // The loader is still dispatching its notice, so it is kept here instead of being destroyed.
  finished_.push_back(std::move(*it));
  requests_.erase(it);
}

}  // namespace olvana::detail
