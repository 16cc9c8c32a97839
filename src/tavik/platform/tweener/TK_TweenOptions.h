#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/ColorTransform.h"
#include "tavik/platform/tweener/TK_Easing.h"
#include "tavik/platform/tweener/TweenTarget.h"

namespace tavik {

// One option key of a tween: a property name and its target value, "init_" and a name with a
// start value, or "color" with a colour transform (colour mode).
struct TweenProp {
  TweenProp(std::string name, double value) : name(std::move(name)), value(value) {}
  TweenProp(std::string name, const runtime::ColorTransform& color) : name(std::move(name)), color(color) {}
  std::string name;
  double value = 0;
  std::optional<runtime::ColorTransform> color;
};
using TweenProps = std::vector<TweenProp>;

// A tween callback; arguments are bound into the callable.
using TweenCallback = std::function<void()>;

// The timing of a tween (durations in update steps). `delay` is cut toward zero; a negative one
// counts as 0. Only a tween whose options carry an explicit delay of 0 or less takes the
// overlapping properties over from the source's running tweens.
struct TimeOptions {
  double time = 2;
  std::optional<double> delay{};
  EaseFunction ease = nullptr;  // linear when none
  bool rounded = false;
  bool repeat = false;
  bool reverse = false;
  bool invisible = false;
  bool showAtStart = false;
  bool removeChild = false;
  bool priority = false;
  bool paused = false;
  TweenCallback onBegin{};
  TweenCallback onUpdate{};
  TweenCallback onReverse{};
  TweenCallback onComplete{};
  TweenCallback onReverseComplete{};
};

// engine-internal: the animated names of a tween in the order their keys were visited, on its
// target (the source, or a copy of its colour or sound transform), with one value per name (start values in a tween's initList, changes in its endList). x, y, z, width
// and height keep whole numbers, visible a Boolean, every other name a real.
class TK_TweenOptions {
 public:
  // The changes: for each key in order, "color" adds each channel that differs, "init_p" writes p
  // (and re-measures p's change when p was seen already), any other key its target minus current.
  void parseEndOptions(const TweenProps& options, TweenTarget& target);
  // The start values of `names` as the target holds them now.
  void parseInitOptions(const std::vector<std::string>& names, const TweenTarget& target);
  // Drops one name; false when it is not listed.
  bool remove(std::string_view name);
  std::optional<std::size_t> indexOf(std::string_view name) const;

  static double storeAs(std::string_view name, double value);
  // Throws "Error: Переменная <key> не найдена в объекте <target>".
  [[noreturn]] static void missing(const std::string& key, const TweenTarget& target);

  std::vector<std::string> list;
  std::vector<double> values;
};

}  // namespace tavik
