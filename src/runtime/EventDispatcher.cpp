/*
 * Stores listeners per event type, sorted by priority, and calls them from a snapshot so that they
 * may add or remove listeners during the call. "enterFrame" listeners are also entered in one
 * global list, which broadcastEnterFrame() walks directly, without going through dispatchEvent().
 * Each removal path must therefore mark the entry as removed, for snapshots in progress, and drop
 * it from the global list.
 */
#include "runtime/EventDispatcher.h"

#include <algorithm>

namespace runtime {
namespace {

struct FrameEntry {
  EventDispatcher* dispatcher;
  std::weak_ptr<void> entry;  // the dispatcher's Entry; expired or removed = gone
  int priority;
  std::uint64_t seq;
};

// Shared by all dispatchers, so equal priorities keep their order of adding across the whole frame
// list.
std::uint64_t nextSeq = 1;

// All "enterFrame" registrations, ordered by priority (high first) then seq.
std::vector<FrameEntry>& frameEntries() {
  // Never deleted, so dispatchers destroyed during static destruction can still unregister.
  static auto* v = new std::vector<FrameEntry>();
  return *v;
}

bool frameOrder(const FrameEntry& a, const FrameEntry& b) {
  if (a.priority != b.priority) return a.priority > b.priority;
  return a.seq < b.seq;
}

void dropFrameEntry(const void* entry) {
  auto& v = frameEntries();
  for (auto it = v.begin(); it != v.end(); ++it) {
    // Matches by address through the weak pointer, so the owning list must still hold the entry
    // when this is called.
    if (it->entry.lock().get() == entry) {
      v.erase(it);
      return;
    }
  }
}

}  // namespace

EventDispatcher::EventDispatcher() : alive_(std::make_shared<bool>(true)) {}

EventDispatcher::~EventDispatcher() {
  *alive_ = false;
  auto it = listeners_.find(Event::ENTER_FRAME);
  if (it != listeners_.end()) {
    for (auto& e : it->second) {
      // A frame broadcast in progress may hold this entry in its snapshot; the flag keeps it from
      // calling a listener of a dead dispatcher.
      e->removed = true;
      dropFrameEntry(e.get());
    }
  }
}

void EventDispatcher::addEventListener(const std::string& type, const EventListener& listener, int priority) {
  if (!listener) return;
  auto& list = listeners_[type];
  for (auto& e : list)
    if (e->listener == listener) return;
  auto entry = std::make_shared<Entry>(Entry{listener, priority, nextSeq++});
  // Inserts after entries of equal priority: with 10, 0, 0 in the list, a new 0 goes last and a
  // new 5 goes second.
  auto pos = std::upper_bound(list.begin(), list.end(), entry, [](const auto& a, const auto& b) {
    return a->priority > b->priority;
  });
  list.insert(pos, entry);
  if (type == Event::ENTER_FRAME) {
    auto& v = frameEntries();
    FrameEntry fe{this, entry, priority, entry->seq};
    v.insert(std::upper_bound(v.begin(), v.end(), fe, frameOrder), fe);
  }
}

void EventDispatcher::removeEventListener(const std::string& type, const EventListener& listener) {
  auto it = listeners_.find(type);
  if (it == listeners_.end()) return;
  auto& list = it->second;
  for (auto e = list.begin(); e != list.end(); ++e) {
    if ((*e)->listener == listener) {
      (*e)->removed = true;
      if (type == Event::ENTER_FRAME) dropFrameEntry(e->get());
      list.erase(e);
      break;
    }
  }
  if (list.empty()) listeners_.erase(it);
}

void EventDispatcher::removeEventListeners() {
  for (auto& [type, list] : listeners_) {
    for (auto& e : list) {
      e->removed = true;
      if (type == Event::ENTER_FRAME) dropFrameEntry(e.get());
    }
  }
  listeners_.clear();
}

bool EventDispatcher::hasEventListener(const std::string& type) const {
  auto it = listeners_.find(type);
  return it != listeners_.end() && !it->second.empty();
}

bool EventDispatcher::dispatchEvent(Event& event) {
  event.target_ = this;
  event.stopped_ = false;
  auto it = listeners_.find(event.type());
  if (it == listeners_.end()) return true;
  EntryList snapshot = it->second;
  // A listener may destroy this dispatcher; the local copy of the flag outlives it, and the loop
  // then ends without touching members.
  std::shared_ptr<bool> alive = alive_;
  for (auto& e : snapshot) {
    if (e->removed) continue;
    EventListener l = e->listener;  // the entry may be removed by its own call
    l(event);
    if (!*alive || event.stopped_) break;
  }
  return true;
}

void EventDispatcher::broadcastEnterFrame() {
  std::vector<FrameEntry> snapshot = frameEntries();
  for (auto& fe : snapshot) {
    std::shared_ptr<void> keep = fe.entry.lock();
    auto* entry = static_cast<Entry*>(keep.get());
    if (!entry || entry->removed) continue;
    // A new event for each listener, so stopping propagation in one does not affect the others.
    Event ev(Event::ENTER_FRAME);
    ev.target_ = fe.dispatcher;
    EventListener l = entry->listener;
    l(ev);
  }
}

std::size_t EventDispatcher::enterFrameListenerCount() { return frameEntries().size(); }

}  // namespace runtime
