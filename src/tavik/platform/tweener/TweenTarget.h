#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "runtime/Sound.h"
#include "runtime/ColorTransform.h"

namespace tavik {

// What a tween needs of its source. Sources are identified by address; a source removes its
// tweens (TK_Tweener::remove) before it is freed. The tweens of a pooled source (a Recyclable,
// such as a pooled view) end with its life: once it is given back they are dropped uncalled,
// and a tween added in its next life starts a record of its own.
class TweenTarget {
 public:
  virtual ~TweenTarget() = default;

  // Named properties (the basic mode). The target converts a written real: an integer property
  // cuts the fraction, a Boolean one becomes true for anything but 0 and NaN.
  virtual bool hasTweenProperty(std::string_view name) const = 0;
  virtual double getTweenProperty(std::string_view name) const = 0;
  virtual void setTweenProperty(std::string_view name, double value) = 0;
  // The property's current value is a Boolean (it is not interpolated).
  virtual bool isBooleanTweenProperty(std::string_view) const { return false; }

  virtual void setTweenVisible(bool) {}
  // Takes the source from its parent when a tween with `removeChild` stops (never disposes it).
  virtual void removeTweenTargetFromParent() {}

  // The colour transform of a display object (colour mode); none for other sources.
  virtual std::optional<runtime::ColorTransform> tweenColorTransform() const { return std::nullopt; }
  virtual void setTweenColorTransform(const runtime::ColorTransform&) {}
  // The sound transform of a sound channel (sound mode); none for other sources.
  virtual std::optional<runtime::SoundTransform> tweenSoundTransform() const { return std::nullopt; }
  virtual void setTweenSoundTransform(const runtime::SoundTransform&) {}

  // The source's text form in tween errors.
  virtual std::string tweenTargetName() const;
};

}  // namespace tavik
