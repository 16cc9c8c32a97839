/*
 * Plays bone animations: build() fetches shared animation data by name and makes a sprite or clip
 * view for each bone, and onEnterFrame() then moves those views to the poses of the current
 * state's frames. A change of state can first blend from the old pose to the new one. Frame
 * actions run inside showFrame() and may stop, dispose or even free the clip, so code that goes on
 * afterwards checks life_ and the life token.
 */
#include "tavik/platform/display/views/TK_TavikClip.h"

#include <algorithm>

#include "runtime/Errors.h"
#include "runtime/ProcessState.h"
#include "tavik/platform/animation/TK_AnimationFactory.h"
#include "tavik/platform/display/views/TK_ClipView.h"
#include "tavik/platform/display/views/TK_SpriteView.h"

namespace tavik {
namespace {
void setPose(TK_View& view, const BonePose& p) {
  view.setX(p.x);
  view.setY(p.y);
  view.setRotationInRadians(p.rotation);
  view.setScaleX(p.scaleX);
  view.setScaleY(p.scaleY);
}
}  // namespace

bool TK_TavikClip::enablePooling = true;

namespace {
[[maybe_unused]] const bool resetRegistered = runtime::ProcessState::addReset(
    runtime::ProcessState::Layer::Engine, [] { TK_TavikClip::enablePooling = true; });
}  // namespace

TK_TavikClip::TK_TavikClip() = default;

// Pooled clips are never destroyed; a derived clip may be, and must not stay bound.
TK_TavikClip::~TK_TavikClip() { controller_.unbind(this); }

TK_TavikClip* TK_TavikClip::create(const std::string& name, bool smoothing) {
  TK_TavikClip* clip = nullptr;
  if (enablePooling) {
    clip = Pooled<TK_TavikClip>::acquire();
  } else {
    clip = new TK_TavikClip();
    clip->runConstructorHook();
  }
  // Lets dispose() delete the clip when the pool does not take it; set before build(), so that the
  // clean-up after a failed build can do so too.
  clip->fromCreate_ = true;
  try {
    clip->build(name, smoothing);
  } catch (...) {
    clip->dispose();
    throw;
  }
  return clip;
}

void TK_TavikClip::build(const std::string& animationName, bool smoothing) {
  if (animation_) throw runtime::Error("This bone clip is built already; dispose it and create another");
  std::shared_ptr<const TK_AnimationData> animation = TK_AnimationFactory::getAnimation(animationName);
  if (!animation)
    throw runtime::Error("No bone animation is registered under the name \"" + animationName +
                         "\": read its document with TK_AnimationFactory::parseFromXML first");
  smoothing_ = smoothing;
  animation_ = std::move(animation);
  actions_.clear();
  for (const auto& state : animation_->states) actions_.emplace_back(state->totalFrames());
  for (const BoneData& bone : animation_->bones) bones_.push_back(createBoneView(bone.type, bone.name, bone.data));
  setCurrentState(1);
  showFrame();
  addEventCallback(runtime::Event::ADDED_TO_STAGE, runtime::EventListener::bind<&TK_TavikClip::onAddedToStage>(this));
  addEventCallback(runtime::Event::REMOVED_FROM_STAGE,
                   runtime::EventListener::bind<&TK_TavikClip::onRemovedFromStage>(this));
}

TK_View* TK_TavikClip::createBoneView(const std::string& type, const std::string& name, const BonePose& data) {
  TK_View* view = nullptr;
  if (type == SPRITE) {
    view = TK_SpriteView::createByName(name, smoothing_);
  } else if (type == MOVIE_CLIP) {
    view = TK_ClipView::createByName(name, smoothing_, 60);
  } else {
    throw runtime::Error("Bone " + name + " has the unknown kind \"" + type + "\" (\"Sprite\" or \"MovieClip\")");
  }
  setPose(*view, data);
  // Index 0 is the bottom, so each bone goes beneath those before it and the first one listed ends
  // up on top; bones_ keeps the listed order, which the poses are matched to by index.
  addViewAt(view, 0);
  return view;
}

void TK_TavikClip::dispose() {
  if (disposed) {
    TK_ViewContainer::dispose();  // the trace
    return;
  }
  // Marks the end of this life, so that a method still waiting for an action to return can tell,
  // even if the object is already in use again.
  ++life_;
  actions_.clear();
  std::vector<TK_View*> bones;
  bones.swap(bones_);
  for (TK_View* bone : bones) bone->dispose();
  removeEventCallback(runtime::Event::ADDED_TO_STAGE,
                      runtime::EventListener::bind<&TK_TavikClip::onAddedToStage>(this));
  removeEventCallback(runtime::Event::REMOVED_FROM_STAGE,
                      runtime::EventListener::bind<&TK_TavikClip::onRemovedFromStage>(this));
  controller_.unbind(this);
  changeStateTime = 8;
  currentState_ = -1;
  currentFrame_ = 0;
  totalFrames_ = 0;
  tweening_ = false;
  tweenCounter_ = 0;
  fps_ = 0;
  repeat = stopped = reverse_ = loop_ = smoothing_ = false;
  // This pointer and state_ lead into the animation's data, so both are cleared before the shared
  // data is let go.
  startPoses_ = nullptr;
  state_ = nullptr;
  animation_.reset();
  bool free = fromCreate_;
  fromCreate_ = false;
  TK_ViewContainer::dispose();
  if (enablePooling && Pooled<TK_TavikClip>::release()) return;
  if (free) delete this;  // the last step: nothing of the clip is touched after it
}

// False means that an action ran and the clip is now disposed or stopped: the pose is then not
// applied and onEnterFrame() must not advance.
bool TK_TavikClip::showFrame() {
  if (!state_) return true;
  const FrameAction& slot = actions_[static_cast<std::size_t>(currentState_ - 1)][currentFrame_ - 1];
  if (slot) {
    FrameAction action = slot;  // the action may replace its own slot
    std::uint64_t life = life_;
    auto alive = lifeToken();  // the action may free a clip made while pooling was off
    action();
    // The token is tested first, since life_ cannot be read once the clip is freed.
    if (!*alive || life != life_ || stopped) return false;
  }
  // The frame is read afresh, as the action may have moved the clip to another frame or state.
  applyPose(state_->frames[currentFrame_ - 1]);
  return true;
}

void TK_TavikClip::applyPose(const std::vector<BonePose>& poses) {
  std::size_t n = std::min(poses.size(), bones_.size());
  for (std::size_t j = 0; j < n; ++j) setPose(*bones_[j], poses[j]);
}

void TK_TavikClip::onEnterFrame() {
  if (stopped || !state_) return;
  // While blending, no frame action runs here and currentFrame_ stays put. With changeStateTime 8,
  // an x going from 0 to 16 is 2 after the first tick and 16 after the eighth, which ends the
  // blend; the next tick shows the frame itself. The minimum of 1 prevents a division by zero.
  if (tweening_) {
    const double time = std::max<std::uint32_t>(changeStateTime, 1);
    ++tweenCounter_;
    const auto& to = state_->frames[currentFrame_ - 1];
    const auto& from = *startPoses_;
    std::size_t n = std::min({from.size(), to.size(), bones_.size()});
    auto blend = [&](double p, double q) { return p + (q - p) / time * tweenCounter_; };
    for (std::size_t j = 0; j < n; ++j) {
      setPose(*bones_[j], {blend(from[j].x, to[j].x), blend(from[j].y, to[j].y),
                           blend(from[j].rotation, to[j].rotation), blend(from[j].scaleX, to[j].scaleX),
                           blend(from[j].scaleY, to[j].scaleY)});
    }
    if (tweenCounter_ >= time) tweening_ = false;
    return;
  }
  if (!showFrame()) return;
  // With 10 frames, forward goes from 9 to 10 (9 % 10 + 1) and from 10 to 1; reverse goes from 1
  // to 10.
  if (!reverse_) {
    currentFrame_ = currentFrame_ % totalFrames_ + 1;
  } else {
    currentFrame_ = currentFrame_ == 1 ? totalFrames_ : currentFrame_ - 1;
  }
}

void TK_TavikClip::setCurrentFrame(std::uint32_t frame) {
  if (!state_) return;
  currentFrame_ = std::clamp<std::uint32_t>(frame, 1, totalFrames_);
  showFrame();
}

void TK_TavikClip::gotoAndStop(std::uint32_t frame) {
  std::uint64_t life = life_;
  auto alive = lifeToken();
  setCurrentFrame(frame);
  // Set after the frame is shown, because showFrame() leaves out the pose of a frame with an
  // action while the clip is stopped; skipped if the action ended this life.
  if (*alive && life == life_) stopped = true;
}

void TK_TavikClip::gotoAndPlay(std::uint32_t frame) {
  std::uint64_t life = life_;
  auto alive = lifeToken();
  setCurrentFrame(frame);
  if (*alive && life == life_) stopped = false;
}

void TK_TavikClip::nextFrame() {
  if (!state_) return;
  if (currentFrame_ < totalFrames_) {
    setCurrentFrame(currentFrame_ + 1);
  } else if (repeat) {
    currentFrame_ = 1;
    showFrame();
  }
}

void TK_TavikClip::prevFrame() {
  if (!state_) return;
  if (currentFrame_ > 1) {
    setCurrentFrame(currentFrame_ - 1);
  } else if (repeat) {
    currentFrame_ = totalFrames_;
    showFrame();
  }
}

void TK_TavikClip::addStateFrameAction(std::uint32_t frame, const FrameAction& action, std::int32_t state) {
  // States and frames count from 1, the tables from 0. Numbers out of range are ignored.
  if (state < 1 || static_cast<std::size_t>(state) > actions_.size()) return;
  auto& table = actions_[static_cast<std::size_t>(state - 1)];
  if (frame < 1 || frame > table.size()) return;
  table[frame - 1] = action;
}

void TK_TavikClip::addFrameAction(std::uint32_t frame, const FrameAction& action) {
  if (currentState_ >= 1) addStateFrameAction(frame, action, currentState_);
}

std::uint32_t TK_TavikClip::currentState() const {
  return currentState_ < 1 ? 0 : static_cast<std::uint32_t>(currentState_);
}

std::uint32_t TK_TavikClip::totalStates() const {
  return animation_ ? static_cast<std::uint32_t>(animation_->states.size()) : 0;
}

void TK_TavikClip::setCurrentState(std::uint32_t state) {
  // Asking for the state already current changes nothing; it does not restart at frame 1.
  if (state < 1 || state > totalStates() || static_cast<std::int32_t>(state) == currentState_) return;
  // The first state set has no earlier pose, so no blend starts. The start pose is pointed to, not
  // copied; animation_ keeps it alive.
  if (state_) {
    // Between ticks the current frame is the one the clip would show next.
    startPoses_ = &state_->frames[currentFrame_ - 1];
    tweening_ = true;
    tweenCounter_ = 0;
  }
  currentState_ = static_cast<std::int32_t>(state);
  state_ = animation_->states[state - 1].get();
  currentFrame_ = 1;
  totalFrames_ = state_->totalFrames();
  stopped = false;
}

void TK_TavikClip::fastChangeState(std::int32_t state) {
  // A number below 1 keeps the state, but a running blend still ends and the current frame is
  // shown.
  if (state >= 1) setCurrentState(static_cast<std::uint32_t>(state));
  tweening_ = false;
  showFrame();
}

TK_View* TK_TavikClip::getChildByClass(const runtime::ClassInfo& childClass) const {
  // Searches direct children from index 0 up, so among bones of one class the last one listed is
  // found first.
  for (TK_View* child : _children) {
    if (auto* sprite = dynamic_cast<TK_SpriteView*>(child); sprite && sprite->spriteClass() == &childClass)
      return child;
    if (auto* clip = dynamic_cast<TK_ClipView*>(child); clip && clip->clipClass() == &childClass) return child;
  }
  return nullptr;
}

// A controller registered on the clip itself is found first.
void TK_TavikClip::onAddedToStage(runtime::Event&) { controller_.bind(this, TK_ClipController::getController(this)); }

void TK_TavikClip::onRemovedFromStage(runtime::Event&) { controller_.unbind(this); }

}  // namespace tavik
