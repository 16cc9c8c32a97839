/*
 * Steps a bitmap clip through the frame list of its current state and has the inherited canvas
 * paint the result. A state change swaps frame list, count, rate and action slots together. Stage
 * entry resets the time, works out the frames per tick and binds to a controller, whose ticks add
 * to the time until a frame is due; leaving the stage unbinds. Manual moves such as gotoAndStop()
 * and nextFrame() repaint directly and run no frame actions.
 */
#include "tavik/platform/display/objects/TK_BmdMovieClip.h"

#include <algorithm>

#include "runtime/Stage.h"
#include "tavik/platform/constatns/TK_SpriteType.h"
#include "tavik/platform/textures/TK_BmdAssets.h"

namespace tavik {

TK_BmdMovieClip::TK_BmdMovieClip(const runtime::ClassInfo* clipClass, bool smoothing, double fps)
    : TK_BmdSprite(clipClass, smoothing) {
  type_ = TK_SpriteType::BITMAP_CLIP;
  fps_ = fps > 0 ? fps : 1;
  addEventListener(runtime::Event::ADDED_TO_STAGE, runtime::delegate<&TK_BmdMovieClip::onAddedToStage>(this));
  addEventListener(runtime::Event::REMOVED_FROM_STAGE, runtime::delegate<&TK_BmdMovieClip::onRemovedFromStage>(this));
  // The base constructor has already loaded the class, but through its own initContentByName(),
  // since overrides are not reached during base construction; the frame count and action slots
  // come from this call.
  if (clipClass) addState(*clipClass, fps);
}

TK_BmdMovieClip::~TK_BmdMovieClip() { link_.unbind(this); }

void TK_BmdMovieClip::initContentByName(const std::string& name) {
  TK_BmdSprite::initContentByName(name);
  totalFrames_ = static_cast<std::uint32_t>(frames_->size());
}

TK_BmdClipState* TK_BmdMovieClip::addState(const runtime::ClassInfo& stateClass, double fps) {
  if (states_.empty()) currentState_ = 1;
  const auto& frames = TK_BmdAssets::getTexturesByName(stateClass.qualifiedName);
  states_.push_back(std::make_unique<TK_BmdClipState>(frames, fps));
  ++totalStates_;
  if (totalStates_ == 1) setCurrentState(1);
  return states_.back().get();
}

void TK_BmdMovieClip::setCurrentState(std::uint32_t state) {
  if (state < 1 || state > totalStates_) return;
  TK_BmdClipState& s = *states_[state - 1];
  fps_ = s.fps();
  currentState_ = state;
  frames_ = s.frames;
  totalFrames_ = s.totalFrames();
  currentFrame_ = 1;
  actions_ = &s.actions;
  redrawFrame();
  if (stage()) updateFrameDuration();
}

void TK_BmdMovieClip::setFps(double v) {
  fps_ = v;
  if (currentState_ >= 1 && currentState_ <= totalStates_) states_[currentState_ - 1]->setFps(v);
  if (stage()) updateFrameDuration();
}

void TK_BmdMovieClip::updateFrameDuration() {
  double rate = stage() ? stage()->frameRate() : 0;
  // A 15 fps clip on a 60 fps stage gets 0.25, one step in four ticks.
  frameDuration_ = fps_ / (rate > 0 ? rate : 60);
}

void TK_BmdMovieClip::onAddedToStage(runtime::Event&) {
  frameTime_ = 0;
  updateFrameDuration();
  link_.bind(this, TK_ClipController::getBmdController(parent()));
}

void TK_BmdMovieClip::onRemovedFromStage(runtime::Event&) { link_.unbind(this); }

void TK_BmdMovieClip::onEnterFrame() {
  if (frameTime_ >= 1 && !stopped && totalFrames_ > 0) {
    if (actions_ && currentFrame_ >= 1 && currentFrame_ <= actions_->size() && (*actions_)[currentFrame_ - 1]) {
      // The action may re-state the clip, replace itself, or drop the last owner of the clip.
      FrameAction action = (*actions_)[currentFrame_ - 1];
      auto self = shared_from_this();
      action();
      if (stopped || disposed_) return;
    }
    // Read after the action, which may have changed direction, frame or state: a switch to a state
    // of 8 frames leaves currentFrame_ at 1, so a forward step shows frame 2.
    if (reverse_) {
      currentFrame_ = currentFrame_ <= 1 ? totalFrames_ : currentFrame_ - 1;
    } else {
      currentFrame_ = currentFrame_ >= totalFrames_ ? 1 : currentFrame_ + 1;
    }
    redrawFrame();
  }
  // Keeps only the fraction: at 0.5 a tick the time runs 0, 0.5, 1, so the third tick steps, then
  // every second one. NaN, the value before the first stage entry, fails the >= 1 test above.
  frameTime_ = frameTime_ - std::floor(frameTime_) + frameDuration_;
}

void TK_BmdMovieClip::addFrameAction(std::uint32_t frame, const FrameAction& action) {
  // initContentByName() changes totalFrames_ but not the slots, so both limits are checked; a clip
  // without states has no slots at all.
  if (!actions_ || frame < 1 || frame > totalFrames_ || frame > actions_->size()) return;
  (*actions_)[frame - 1] = action;
}

void TK_BmdMovieClip::showFrame(std::uint32_t frame) {
  // std::clamp needs an upper bound not below the lower, hence at least 1. Of 10 frames, 0 gives 1
  // and 25 gives 10.
  currentFrame_ = std::clamp<std::uint32_t>(frame, 1, std::max<std::uint32_t>(totalFrames_, 1));
  redrawFrame();
}

void TK_BmdMovieClip::gotoAndStop(std::uint32_t frame) {
  showFrame(frame);
  stopped = true;
}

void TK_BmdMovieClip::gotoAndPlay(std::uint32_t frame) {
  showFrame(frame);
  stopped = false;
}

void TK_BmdMovieClip::setCurrentFrame(std::uint32_t frame) { showFrame(frame); }

void TK_BmdMovieClip::nextFrame() {
  if (currentFrame_ < totalFrames_) {
    ++currentFrame_;
  } else if (repeat && totalFrames_ > 0) {
    currentFrame_ = 1;
  } else {
    return;
  }
  redrawFrame();
}

void TK_BmdMovieClip::prevFrame() {
  if (currentFrame_ > 1) {
    --currentFrame_;
  } else if (repeat && totalFrames_ > 0) {
    currentFrame_ = totalFrames_;
  } else {
    return;
  }
  redrawFrame();
}

std::shared_ptr<TK_BmdSprite> TK_BmdMovieClip::clone() const {
  auto copy = std::make_shared<TK_BmdMovieClip>(nullptr, smoothing_);
  copy->initContentByName(name());
  return copy;
}

void TK_BmdMovieClip::dispose() {
  if (disposed_) return;
  disposed_ = true;
  link_.unbind(this);
  // The clip may still sit in its parent, and with the listeners left on a later stage entry would
  // bind it again.
  removeEventListener(runtime::Event::ADDED_TO_STAGE, runtime::delegate<&TK_BmdMovieClip::onAddedToStage>(this));
  removeEventListener(runtime::Event::REMOVED_FROM_STAGE, runtime::delegate<&TK_BmdMovieClip::onRemovedFromStage>(this));
  TK_BmdSprite::dispose();
  actions_ = nullptr;
}

}  // namespace tavik
