/*
 * Gives the tweener tests a source whose properties live in a map, so a test can set start values,
 * mark names as Boolean or integer and read back what a tween wrote. The colour and sound
 * transforms are empty until a test sets them, which lets the same class also stand for a source
 * without them.
 */
#pragma once
#include <map>
#include <optional>
#include <set>
#include <string>

#include "runtime/Numbers.h"
#include "tavik/platform/tweener/TweenTarget.h"

namespace tavik_test {

// A plain tween source: named real properties, integer ones (cut on write), Boolean ones,
// visibility and, when set, a colour and a sound transform.
class Target : public tavik::TweenTarget {
 public:
  explicit Target(std::map<std::string, double> props = {{"x", 0}, {"y", 0}, {"alpha", 1}, {"scale", 1}})
      : props(std::move(props)) {}

  bool hasTweenProperty(std::string_view n) const override { return props.count(std::string(n)) > 0; }
  // Throws std::out_of_range for a name not in the map, so hasTweenProperty has to be asked first.
  double getTweenProperty(std::string_view n) const override { return props.at(std::string(n)); }
  void setTweenProperty(std::string_view n, double v) override {
    std::string name(n);
    // NaN is not equal to itself, so the second test turns it into 0; other nonzero numbers become
    // 1.
    if (booleans.count(name)) v = v != 0 && v == v;
    if (integers.count(name)) v = runtime::toInt32(v);
    props[name] = v;
    ++writes;
  }
  bool isBooleanTweenProperty(std::string_view n) const override { return booleans.count(std::string(n)) > 0; }
  void setTweenVisible(bool v) override { visible = v; }
  void removeTweenTargetFromParent() override { ++removedFromParent; }
  std::optional<runtime::ColorTransform> tweenColorTransform() const override { return color; }
  void setTweenColorTransform(const runtime::ColorTransform& t) override { color = t; }
  std::optional<runtime::SoundTransform> tweenSoundTransform() const override { return sound; }
  void setTweenSoundTransform(const runtime::SoundTransform& t) override { sound = t; }
  // The missing-property test expects this exact text inside the error message.
  std::string tweenTargetName() const override { return "[object Target]"; }

  double operator[](const std::string& n) const { return props.at(n); }

  std::map<std::string, double> props;
  std::set<std::string> booleans;
  std::set<std::string> integers;
  bool visible = true;
  int removedFromParent = 0;
  int writes = 0;
  std::optional<runtime::ColorTransform> color;
  std::optional<runtime::SoundTransform> sound;
};

}  // namespace tavik_test
