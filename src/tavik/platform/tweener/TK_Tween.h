#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "tavik/platform/tweener/TK_TweenOptions.h"
#include "tavik/platform/tweener/TweenTarget.h"

namespace tavik {

class TK_TweenObject;

// Moves named properties of one source from their start values to targets over `time` steps
// along `ease`, after waiting `delay` steps. Made by a tweener's addTween (which links and steps
// it) or getTween (the owner steps it with nextFrame). Held by shared pointer: a caller may keep
// an ended tween and read it.
class TK_Tween : public std::enable_shared_from_this<TK_Tween> {
 public:
  // Applies the init_ keys and, without delay, captures the start values. Throws runtime::Error
  // "Error: Переменная <key> не найдена в объекте <source>" for a key the source lacks.
  TK_Tween(std::shared_ptr<TK_TweenObject> object, TweenProps tweenOptions, const TimeOptions& timeOptions,
           std::int32_t mode);
  TK_Tween(const TK_Tween&) = delete;
  TK_Tween& operator=(const TK_Tween&) = delete;

  // One step of an owner-stepped tween in its direction; the frame is written only when it moved.
  void nextFrame();
  // One step against its direction; written only when it moved.
  void prevFrame();
  // Counts the delay down; at 0 the tween is unpaused.
  void delayTick();
  // Forgets the easing, the option records and the callbacks and unlinks the tween; it is never
  // stepped again. Not from inside the tween's own callbacks.
  void destroy();

  std::int32_t frame = 0;
  bool reverseMode = false;
  bool recalc = false;
  std::int32_t mode = 1;
  std::optional<TK_TweenOptions> initList;
  std::optional<TK_TweenOptions> endList;
  std::shared_ptr<TK_TweenObject> object;
  TweenProps tweenOptions;
  TK_Tween* next = nullptr;
  TK_Tween* prev = nullptr;

  // The timing as given (ease set to linear when none); its delay is read once into `delay`.
  TimeOptions timing;
  std::int32_t delay = 0;

  // engine-internal
  // The tweener's step: counts the delay down (arming the capture at 0) or moves the frame and
  // writes it.
  void tick();
  // Writes the current frame, runs the callbacks and the end rule.
  void update();
  // Takes one option key (and its animated name) out of the tween.
  void removeParameter(const std::string& parameter);
  bool linked = false;
  std::shared_ptr<TK_Tween> keepAlive;  // held while linked in its record

 private:
  template <class F>
  void withTarget(F&& f, bool commit = true);
  void capture();
  void applyInitKeys();
  void write(std::size_t index, double value);
  void stop();
  double steps() const;
  TweenTarget* source() const;
  bool destroyed_ = false;
};

}  // namespace tavik
