#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "runtime/Delegate.h"
#include "runtime/Event.h"

namespace runtime {

using EventListener = Delegate<void(Event&)>;

// Listeners by event type. Higher priority runs first; equal priorities run in the order added.
// A listener is registered at most once per type (adding it again keeps its first registration).
// Listeners added during a dispatch wait for the next one; listeners removed during a dispatch
// are skipped. A dispatcher may be destroyed by one of its own listeners.
//
// "enterFrame" listeners of every live dispatcher, on the stage or not, are called once per
// frame by broadcastEnterFrame(), highest priority first across all dispatchers (then in the
// order added). The global tweener listens at priority 10 and so runs before the screen
// manager's listener at priority 0.
class EventDispatcher {
 public:
  EventDispatcher();
  virtual ~EventDispatcher();
  EventDispatcher(const EventDispatcher&) = delete;
  EventDispatcher& operator=(const EventDispatcher&) = delete;

  virtual void addEventListener(const std::string& type, const EventListener& listener, int priority = 0);
  virtual void removeEventListener(const std::string& type, const EventListener& listener);
  virtual bool hasEventListener(const std::string& type) const;
  // Removes every listener of every type (those of a running dispatch are skipped from then on).
  void removeEventListeners();
  // Sets the event's target to this dispatcher and calls the listeners; returns true.
  virtual bool dispatchEvent(Event& event);
  bool dispatchEvent(Event&& event) { return dispatchEvent(event); }

  // False once this dispatcher is destroyed: lets a caller that runs listeners notice it.
  std::shared_ptr<const bool> lifeToken() const { return alive_; }

  // Runs one frame's "enterFrame" to every registered listener (called by the frame loop).
  static void broadcastEnterFrame();
  // Number of "enterFrame" registrations alive (diagnostics and tests).
  static std::size_t enterFrameListenerCount();

 private:
  struct Entry {
    EventListener listener;
    int priority;
    std::uint64_t seq;
    bool removed = false;
  };
  using EntryList = std::vector<std::shared_ptr<Entry>>;

  std::unordered_map<std::string, EntryList> listeners_;
  std::shared_ptr<bool> alive_;
};

}  // namespace runtime
