#include "tavik/platform/tweener/TK_Tween.h"

#include <algorithm>
#include <cmath>

#include "runtime/Errors.h"
#include "runtime/Numbers.h"
#include "tavik/platform/tweener/TK_Easing.h"
#include "tavik/platform/tweener/TK_TweenObject.h"

namespace tavik {
namespace {

constexpr int BASIC = 1, COLOR = 2, SOUND = 3;

[[noreturn]] void missingKey(const std::string& key, const std::string& target) {
  std::string message = "Error: Переменная ";
  message += key;
  message += " не найдена в объекте ";
  message += target;
  throw runtime::Error(message);
}

// The source's own properties.
class SourceAccess final : public TK_TweenOptions::Access {
 public:
  explicit SourceAccess(TK_TweenTarget* source) : source_(source) {}
  bool has(std::string_view name) const override { return source_ && source_->hasTweenProperty(name); }
  double get(std::string_view name) const override { return source_->getTweenProperty(name); }
  void set(std::string_view name, double value) override { source_->setTweenProperty(name, value); }
  void missing(const std::string& key) const override {
    missingKey(key, source_ ? source_->tweenTargetName() : "[object Object]");
  }

 private:
  TK_TweenTarget* source_;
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
  static std::optional<Transform> read(const TK_TweenTarget& s) { return s.tweenColorTransform(); }
  static void write(TK_TweenTarget& s, const Transform& t) { s.setTweenColorTransform(t); }
  static double* field(Transform& t, std::string_view name) { return colorChannel(t, name); }
};
struct SoundKind {
  using Transform = runtime::SoundTransform;
  static constexpr const char* kName = "[object SoundTransform]";
  static std::optional<Transform> read(const TK_TweenTarget& s) { return s.tweenSoundTransform(); }
  static void write(TK_TweenTarget& s, const Transform& t) { s.setTweenSoundTransform(t); }
  static double* field(Transform& t, std::string_view name) { return soundField(t, name); }
};

// A copy of one transform of the source (colour or sound mode), named field by field.
template <class Kind>
class TransformAccess final : public TK_TweenOptions::Access {
 public:
  using Transform = typename Kind::Transform;
  explicit TransformAccess(TK_TweenTarget* source) : source_(source) {
    if (source) copy_ = Kind::read(*source);
  }
  bool has(std::string_view name) const override { return copy_ && Kind::field(mutableCopy(), name); }
  double get(std::string_view name) const override { return *Kind::field(mutableCopy(), name); }
  void set(std::string_view name, double value) override { *Kind::field(*copy_, name) = value; }
  std::optional<runtime::ColorTransform> colorTransform() const override {
    if constexpr (std::is_same_v<Transform, runtime::ColorTransform>) {
      return copy_;
    } else {
      return std::nullopt;
    }
  }
  void missing(const std::string& key) const override { missingKey(key, Kind::kName); }
  // Writes the copy back to the source.
  void commit() {
    if (copy_) Kind::write(*source_, *copy_);
  }

 private:
  Transform& mutableCopy() const { return const_cast<Transform&>(*copy_); }
  TK_TweenTarget* source_;
  std::optional<Transform> copy_;
};

using ColorAccess = TransformAccess<ColorKind>;
using SoundAccess = TransformAccess<SoundKind>;

constexpr std::string_view kInit = "init_";

// Calls a callback slot; the callback may destroy its tween, which empties the slot meanwhile.
void call(TK_TweenCallback& slot, const bool& destroyed) {
  if (!slot) return;
  TK_TweenCallback callback = std::move(slot);
  callback();
  if (!destroyed && !slot) slot = std::move(callback);
}

}  // namespace

TK_Tween::TK_Tween(std::shared_ptr<TK_TweenObject> record, TK_TweenProps options, const TK_TimeOptions& t,
                   std::int32_t tweenMode)
    : mode(tweenMode), object(std::move(record)), tweenOptions(std::move(options)), ease(TK_Easing::linear) {
  time = t.time;
  if (t.delay) delay = std::max(0, runtime::toInt32(*t.delay));
  if (t.ease) ease = t.ease;
  rounded = t.rounded;
  repeat = t.repeat;
  reverse = t.reverse;
  invisible = t.invisible;
  showAtStart = t.showAtStart;
  removeChild = t.removeChild;
  priority = t.priority;
  paused = t.paused;
  onBegin = t.onBegin;
  onUpdate = t.onUpdate;
  onReverse = t.onReverse;
  onComplete = t.onComplete;
  onReverseComplete = t.onReverseComplete;
  if (delay == 0) {
    capture();
  } else {
    applyInitKeys();
  }
}

TK_TweenTarget* TK_Tween::source() const { return object ? object->source : nullptr; }

// Times below 1 (and NaN) take one step.
double TK_Tween::steps() const { return time >= 1 ? time : 1; }

// Runs `f` with the target of this tween's mode: the source, or a copy of its transform, which
// is written back with `commit`.
template <class F>
void TK_Tween::withTarget(F&& f, bool commit) {
  TK_TweenTarget* src = source();
  if (mode == COLOR) {
    ColorAccess access(src);
    f(access);
    if (commit) access.commit();
  } else if (mode == SOUND) {
    SoundAccess access(src);
    f(access);
    if (commit) access.commit();
  } else {
    SourceAccess access(src);
    f(access);
  }
}

// In the colour and sound modes the init_ values go to the copy and reach the source with the
// first step, which writes every animated name.
void TK_Tween::capture() {
  withTarget(
      [&](TK_TweenOptions::Access& access) {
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
  withTarget([&](TK_TweenOptions::Access& access) {
    for (auto it = tweenOptions.begin(); it != tweenOptions.end();) {
      if (it->name.compare(0, kInit.size(), kInit) != 0) {
        ++it;
        continue;
      }
      std::string name = it->name.substr(kInit.size());
      if (!access.has(name)) access.missing(it->name);
      access.set(name, it->value);
      it = tweenOptions.erase(it);
    }
  });
}

void TK_Tween::write(std::size_t index, double value) {
  TK_TweenTarget* src = source();
  const std::string& name = endList->list[index];
  if (mode == COLOR || mode == SOUND) {
    withTarget([&](TK_TweenOptions::Access& access) {
      if (access.has(name)) access.set(name, value);
    });
  } else if (src->isBooleanTweenProperty(name)) {
    if (frame < steps()) return;
    for (const TK_TweenProp& option : tweenOptions)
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
  if (destroyed_) return;
  std::shared_ptr<TK_Tween> self = weak_from_this().lock();  // a callback may unlink this tween
  TK_TweenTarget* src = source();
  if (showAtStart && src && (frame == 1 || recalc)) src->setTweenVisible(true);
  if (recalc || !endList) {
    try {
      capture();
    } catch (...) {
      if (linked) object->remove(this);
      throw;
    }
    bool begins = recalc;
    recalc = false;
    if (begins) call(onBegin, destroyed_);
    if (destroyed_) return;
  }
  double d = steps();
  for (std::size_t i = 0; endList && i < endList->list.size(); ++i) {
    double value = ease(frame, initList->values[i], endList->values[i], d);
    if (rounded) value = std::floor(value + 0.5);
    write(i, value);
  }
  call(onUpdate, destroyed_);
  if (destroyed_) return;

  if (frame >= d) {
    if (reverse) {
      call(onReverse, destroyed_);
      reverseMode = !reverseMode;
    } else if (repeat) {
      frame = 0;
    } else if (!paused) {
      stop();
    }
    if (frame != 0) call(onComplete, destroyed_);
  } else if (frame == 0) {
    if (repeat) {
      reverseMode = false;
    } else if (reverse && reverseMode) {
      call(onReverseComplete, destroyed_);
      if (!paused) stop();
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
    paused = false;
    recalc = true;
  }
}

void TK_Tween::stop() {
  TK_TweenTarget* src = source();
  if (invisible && src) src->setTweenVisible(false);
  if (removeChild && src) src->removeTweenTargetFromParent();
  if (linked) object->remove(this);
}

void TK_Tween::removeParameter(const std::string& parameter) {
  std::erase_if(tweenOptions, [&](const TK_TweenProp& p) { return p.name == parameter; });
  if (endList && endList->remove(parameter)) initList->remove(parameter);
}

void TK_Tween::destroy() {
  std::shared_ptr<TK_Tween> self = weak_from_this().lock();
  destroyed_ = true;
  ease = nullptr;
  initList.reset();
  endList.reset();
  onComplete = nullptr;
  onUpdate = nullptr;
  onBegin = onReverse = onReverseComplete = nullptr;
  if (linked) object->remove(this);
  object.reset();
}

}  // namespace tavik
