#pragma once
#include <memory>
#include <string>

namespace runtime {

class EventDispatcher;

// A named event. Derived events add their payload; handlers downcast with dynamic_cast.
// Events do not bubble: a dispatch reaches the listeners of its one target.
class Event {
 public:
  static constexpr const char* ENTER_FRAME = "enterFrame";
  static constexpr const char* ADDED_TO_STAGE = "addedToStage";
  static constexpr const char* REMOVED_FROM_STAGE = "removedFromStage";
  static constexpr const char* ADDED = "added";
  static constexpr const char* REMOVED = "removed";
  static constexpr const char* ACTIVATE = "activate";
  static constexpr const char* DEACTIVATE = "deactivate";
  static constexpr const char* COMPLETE = "complete";
  static constexpr const char* OPEN = "open";
  static constexpr const char* CLOSE = "close";
  static constexpr const char* RESIZE = "resize";
  static constexpr const char* TIMER = "timer";
  static constexpr const char* TIMER_COMPLETE = "timerComplete";
  static constexpr const char* SOUND_COMPLETE = "soundComplete";
  static constexpr const char* EXITING = "exiting";

  explicit Event(std::string type) : type_(std::move(type)) {}
  virtual ~Event() = default;
  Event(const Event&) = default;
  Event& operator=(const Event&) = default;

  const std::string& type() const { return type_; }
  // The dispatcher the event was dispatched on (set by dispatchEvent).
  EventDispatcher* target() const { return target_; }
  EventDispatcher* currentTarget() const { return target_; }

  // Stops the remaining listeners of this dispatch.
  void stopImmediatePropagation() { stopped_ = true; }
  bool isPropagationStopped() const { return stopped_; }

  // A copy of this event (with its payload), for re-dispatching.
  virtual std::unique_ptr<Event> clone() const { return std::make_unique<Event>(*this); }

 private:
  friend class EventDispatcher;
  std::string type_;
  EventDispatcher* target_ = nullptr;
  bool stopped_ = false;
};

}  // namespace runtime
