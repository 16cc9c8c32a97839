#include "tavik/platform/tweener/TK_Tween.h"

#include <algorithm>
#include <cmath>

#include "runtime/Numbers.h"
#include "tavik/platform/tweener/TK_Easing.h"
#include "tavik/platform/tweener/TK_TweenObject.h"

namespace tavik {
namespace {

constexpr int BASIC = 1, COLOR = 2, SOUND = 3;

// The source of a timeout: it has no properties.
class NoSource final : public TweenTarget {
 public:
  bool hasTweenProperty(std::string_view) const override { return false; }
  double getTweenProperty(std::string_view) const override { return NAN; }
  void setTweenProperty(std::string_view, double) override {}
  std::string tweenTargetName() const override { return "[object Object]"; }
};

double* colorChannel(runtime::ColorTransform& t, std::string_view name) {
  if (name == "redMultiplier") return &t.redMultiplier;
  if (name == "greenMultiplier") return &t.greenMultiplier;
  if (name == "blueMultiplier") return &t.blueMultiplier;
  if (name == "alphaMultiplier") return &t.alphaMultiplier;
  if (name == "redOffset") return &t.redOffset;
  if (name == "greenOffset") return &t.greenOffset;
  if (name == "blueOffset") return &t.blueOffset;
  if (name == "alphaOffset") return &t.alphaOffset;
  return nullptr;
}

double* soundField(runtime::SoundTransform& t, std::string_view name) {
  if (name == "volume") return &t.volume;
  if (name == "pan") return &t.pan;
  return nullptr;
}

// How each transform is read from and written to a source.
struct ColorKind {
  using Transform = runtime::ColorTransform;
  static constexpr const char* kName = "[object ColorTransform]";
  static std::optional<Transform> read(const TweenTarget& s) { return s.tweenColorTransform(); }
  static void write(TweenTarget& s, const Transform& t) { s.setTweenColorTransform(t); }
  static double* field(Transform& t, std::string_view name) { return colorChannel(t, name); }
};
struct SoundKind {
  using Transform = runtime::SoundTransform;
  static constexpr const char* kName = "[object SoundTransform]";
  static std::optional<Transform> read(const TweenTarget& s) { return s.tweenSoundTransform(); }
  static void write(TweenTarget& s, const Transform& t) { s.setTweenSoundTransform(t); }
  static double* field(Transform& t, std::string_view name) { return soundField(t, name); }
};

// A copy of one transform of the source (colour or sound mode), its fields as named properties.
template <class Kind>
class TransformCopy final : public TweenTarget {
 public:
  using Transform = typename Kind::Transform;
  explicit TransformCopy(TweenTarget* source) : source_(source) {
    if (source) copy_ = Kind::read(*source);
  }
  bool hasTweenProperty(std::string_view name) const override { return copy_ && Kind::field(mutableCopy(), name); }
  double getTweenProperty(std::string_view name) const override { return *Kind::field(mutableCopy(), name); }
  void setTweenProperty(std::string_view name, double value) override { *Kind::field(*copy_, name) = value; }
  std::optional<runtime::ColorTransform> tweenColorTransform() const override {
    if constexpr (std::is_same_v<Transform, runtime::ColorTransform>) {
      return copy_;
    } else {
      return std::nullopt;
    }
  }
  std::string tweenTargetName() const override { return Kind::kName; }
  // Writes the copy back to the source.
  void commit() {
    if (copy_) Kind::write(*source_, *copy_);
  }

 private:
  Transform& mutableCopy() const { return const_cast<Transform&>(*copy_); }
  TweenTarget* source_;
  std::optional<Transform> copy_;
};

constexpr std::string_view kInit = "init_";

// Calls a callback slot; the callback may destroy its tween, which empties the slot meanwhile.
void call(TweenCallback& slot, const bool& destroyed) {
  if (!slot) return;
  TweenCallback callback = std::move(slot);
  callback();
  if (!destroyed && !slot) slot = std::move(callback);
}

}  // namespace

TK_Tween::TK_Tween(std::shared_ptr<TK_TweenObject> record, TweenProps options, const TimeOptions& t,
                   std::int32_t tweenMode)
    : mode(tweenMode), object(std::move(record)), tweenOptions(std::move(options)), timing(t) {
  if (!timing.ease) timing.ease = TK_Easing::linear;
  if (t.delay) delay = std::max(0, runtime::toInt32(*t.delay));
  if (delay == 0) {
    capture();
  } else {
    applyInitKeys();
  }
}

TweenTarget* TK_Tween::source() const { return object ? object->source : nullptr; }

// Times below 1 (and NaN) take one step.
double TK_Tween::steps() const { return timing.time >= 1 ? timing.time : 1; }

// Runs `f` with the target of this tween's mode: the source, or a copy of its transform, which
// is written back with `commit`.
template <class F>
void TK_Tween::withTarget(F&& f, bool commit) {
  TweenTarget* src = source();
  if (mode == COLOR) {
    TransformCopy<ColorKind> access(src);
    f(access);
    if (commit) access.commit();
  } else if (mode == SOUND) {
    TransformCopy<SoundKind> access(src);
    f(access);
    if (commit) access.commit();
  } else if (src) {
    f(*src);
  } else {
    NoSource none;
    f(none);
  }
}

// In the colour and sound modes the init_ values go to the copy and reach the source with the
// first step, which writes every animated name.
void TK_Tween::capture() {
  withTarget(
      [&](TweenTarget& access) {
        TK_TweenOptions end;
        end.parseEndOptions(tweenOptions, access);
        TK_TweenOptions start;
        start.parseInitOptions(end.list, access);
        endList = std::move(end);
        initList = std::move(start);
      },
      false);
}

// A delayed tween writes its init_ values now (in the colour and sound modes through the
// source's transform) and forgets those keys; the start values are captured when it starts.
void TK_Tween::applyInitKeys() {
  withTarget([&](TweenTarget& access) {
    for (auto it = tweenOptions.begin(); it != tweenOptions.end();) {
      if (it->name.compare(0, kInit.size(), kInit) != 0) {
        ++it;
        continue;
      }
      std::string name = it->name.substr(kInit.size());
      if (!access.hasTweenProperty(name)) TK_TweenOptions::missing(it->name, access);
      access.setTweenProperty(name, it->value);
      it = tweenOptions.erase(it);
    }
  });
}

void TK_Tween::write(std::size_t index, double value) {
  TweenTarget* src = source();
  const std::string& name = endList->list[index];
  if (mode == COLOR || mode == SOUND) {
    withTarget([&](TweenTarget& access) {
      if (access.hasTweenProperty(name)) access.setTweenProperty(name, value);
    });
  } else if (src->isBooleanTweenProperty(name)) {
    if (frame < steps()) return;
    for (const TweenProp& option : tweenOptions)
      if (option.name == name) src->setTweenProperty(name, option.value);
  } else {
    src->setTweenProperty(name, value);
  }
}

void TK_Tween::tick() {
  if (destroyed_) return;
  if (delay == 0) {
    if (reverseMode) {
      if (frame > 0) --frame;
    } else if (frame < steps()) {
      ++frame;
    }
    update();
  } else if (--delay == 0) {
    recalc = true;
  }
}

void TK_Tween::update() {
  if (destroyed_ || (object && object->stale())) return;  // the source's life has ended
  std::shared_ptr<TK_Tween> self = weak_from_this().lock();  // a callback may unlink this tween
  TweenTarget* src = source();
  if (timing.showAtStart && src && (frame == 1 || recalc)) src->setTweenVisible(true);
  if (recalc || !endList) {
    try {
      capture();
    } catch (...) {
      if (linked) object->remove(this);
      throw;
    }
    bool begins = recalc;
    recalc = false;
    if (begins) call(timing.onBegin, destroyed_);
    if (destroyed_) return;
  }
  double d = steps();
  for (std::size_t i = 0; endList && i < endList->list.size(); ++i) {
    double value = timing.ease(frame, initList->values[i], endList->values[i], d);
    if (timing.rounded) value = std::floor(value + 0.5);
    write(i, value);
  }
  call(timing.onUpdate, destroyed_);
  if (destroyed_) return;

  if (frame >= d) {
    if (timing.reverse) {
      call(timing.onReverse, destroyed_);
      reverseMode = !reverseMode;
    } else if (timing.repeat) {
      frame = 0;
    } else if (!timing.paused) {
      stop();
    }
    if (frame != 0) call(timing.onComplete, destroyed_);
  } else if (frame == 0) {
    if (timing.repeat) {
      reverseMode = false;
    } else if (timing.reverse && reverseMode) {
      call(timing.onReverseComplete, destroyed_);
      if (!timing.paused) stop();
    }
  }
}

void TK_Tween::nextFrame() {
  if (reverseMode) {
    if (frame <= 0) return;
    --frame;
  } else {
    if (frame >= steps()) return;
    ++frame;
  }
  update();
}

void TK_Tween::prevFrame() {
  if (reverseMode) {
    if (frame >= steps()) return;
    ++frame;
  } else {
    if (frame <= 0) return;
    --frame;
  }
  update();
}

void TK_Tween::delayTick() {
  if (delay <= 0) return;
  if (--delay == 0) {
    timing.paused = false;
    recalc = true;
  }
}

void TK_Tween::stop() {
  TweenTarget* src = source();
  if (timing.invisible && src) src->setTweenVisible(false);
  if (timing.removeChild && src) src->removeTweenTargetFromParent();
  if (linked) object->remove(this);
}

void TK_Tween::removeParameter(const std::string& parameter) {
  std::erase_if(tweenOptions, [&](const TweenProp& p) { return p.name == parameter; });
  if (endList && endList->remove(parameter)) initList->remove(parameter);
}

void TK_Tween::destroy() {
  std::shared_ptr<TK_Tween> self = weak_from_this().lock();
  destroyed_ = true;
  timing.ease = nullptr;
  initList.reset();
  endList.reset();
  timing.onComplete = nullptr;
  timing.onUpdate = nullptr;
  timing.onBegin = timing.onReverse = timing.onReverseComplete = nullptr;
  if (linked) object->remove(this);
  object.reset();
}

}  // namespace tavik
