/*
 * Steps a GPU clip through the textures of its current state, giving the sprite one texture at a
 * time. Changes of frame, by tick, jump, single step or new state, go through showFrame(), which
 * sets texture, quad size and pivot together. Ticks come from the controller bound on stage entry
 * and add fps / 60 to a time counter, whatever the stage's own rate; a frame is due once the
 * counter reaches 1.
 */
#include "tavik/platform/display/objects/TK_GpuMovieClip.h"

#include <algorithm>
#include <cmath>

#include "runtime/Errors.h"
#include "runtime/gpu/GpuDisplayObjectContainer.h"
#include "runtime/gpu/GpuTexture.h"

namespace tavik {
namespace {

const GpuFrames& noTextures() {
  // Allocated once and never freed, so the reference handed out by textures() stays valid until
  // the program ends.
  static const auto* empty = new GpuFrames();
  return *empty;
}

std::shared_ptr<runtime::GpuTexture> firstOf(const GpuFrames& textures) {
  if (textures.empty()) throw runtime::ArgumentError(TK_GpuMovieClip::EMPTY_ERROR);
  return textures.front();
}

}  // namespace

// firstOf() runs before the base is built, so an empty list throws before any clip exists. It
// takes the list by reference, which leaves it whole for the move into addState() below.
TK_GpuMovieClip::TK_GpuMovieClip(GpuFrames textures, double fps) : TK_GpuSprite(firstOf(textures), true) {
  fps_ = fps > 0 ? fps : 1;
  frameDuration_ = fps_ / 60;
  addEventListener(runtime::Event::ADDED_TO_STAGE, runtime::delegate<&TK_GpuMovieClip::onAddedToStage>(this));
  addEventListener(runtime::Event::REMOVED_FROM_STAGE,
                   runtime::delegate<&TK_GpuMovieClip::onRemovedFromStage>(this));
  addState(std::move(textures), fps);
}

TK_GpuMovieClip::~TK_GpuMovieClip() { link_.unbind(this); }

TK_GpuClipState* TK_GpuMovieClip::addState(GpuFrames textures, double fps) {
  // Each state is held by pointer, so growth of the vector does not move it: textures_, actions_
  // and the returned pointer stay valid.
  states_.push_back(std::make_unique<TK_GpuClipState>(std::move(textures), fps));
  ++totalStates_;
  if (totalStates_ == 1) setCurrentState(1);
  return states_.back().get();
}

const GpuFrames& TK_GpuMovieClip::textures() const { return textures_ ? *textures_ : noTextures(); }

void TK_GpuMovieClip::setCurrentState(std::uint32_t state) {
  if (state < 1 || state > totalStates_) return;
  TK_GpuClipState& s = *states_[state - 1];
  currentState_ = state;
  fps_ = s.fps();
  frameDuration_ = fps_ / 60;
  textures_ = &s.textures;
  totalFrames_ = static_cast<std::uint32_t>(s.textures.size());
  actions_ = &s.actions;
  showFrame(1);
}

void TK_GpuMovieClip::setFps(double v) {
  fps_ = v;
  // The state gets the new rate too, so switching away and back does not restore the old one.
  if (currentState_ >= 1 && currentState_ <= totalStates_) states_[currentState_ - 1]->setFps(v);
  frameDuration_ = v / 60;
}

void TK_GpuMovieClip::showFrame(std::uint32_t frame) {
  currentFrame_ = std::clamp<std::uint32_t>(frame, 1, std::max<std::uint32_t>(totalFrames_, 1));
  std::shared_ptr<runtime::GpuTexture> t =
      textures_ && currentFrame_ <= textures_->size() ? (*textures_)[currentFrame_ - 1] : nullptr;
  setTexture(t);
  // The quad spans the texture (nothing for a state without textures); crops are not kept.
  readjustSize();
  // A texture without a pivot resets it to 0, 0; otherwise the pivot of the frame shown before
  // would stay in force.
  runtime::Point pivot = t && t->hasPivot() ? t->pivot() : runtime::Point{};
  setPivotX(pivot.x);
  setPivotY(pivot.y);
}

void TK_GpuMovieClip::onEnterFrame() {
  if (disposed_) return;
  if (frameTime_ >= 1 && !stopped && totalFrames_ > 0) {
    if (actions_ && currentFrame_ <= actions_->size() && (*actions_)[currentFrame_ - 1]) {
      // The action may re-state the clip, replace itself, or drop the last owner of the clip.
      FrameAction action = (*actions_)[currentFrame_ - 1];
      // Keeps the clip alive for the reads of its members after the action. Unlike
      // shared_from_this(), this gives null instead of throwing when no shared owner exists.
      std::shared_ptr<runtime::GpuDisplayObject> self = weak_from_this().lock();
      action();
      if (stopped || disposed_) return;
    }
    if (reverse_) {
      showFrame(currentFrame_ <= 1 ? totalFrames_ : currentFrame_ - 1);
    } else {
      showFrame(currentFrame_ % totalFrames_ + 1);
    }
  }
  // Carries the fraction over and drops whole frames: at 15 fps a tick adds 0.25, so the fifth
  // tick after stage entry makes the first step and every fourth one the next. At 150 fps a tick
  // adds 2.5 but still moves one frame.
  frameTime_ = frameTime_ - std::floor(frameTime_) + frameDuration_;
}

void TK_GpuMovieClip::addFrameAction(std::uint32_t frame, const FrameAction& action) {
  // Slots belong to the current state, so an action filed here does not follow the clip into
  // another state.
  if (!actions_ || frame < 1 || frame > totalFrames_ || frame > actions_->size()) return;
  (*actions_)[frame - 1] = action;
}

void TK_GpuMovieClip::gotoAndStop(std::uint32_t frame) {
  if (disposed_) return;
  showFrame(frame);
  stopped = true;
}

void TK_GpuMovieClip::gotoAndPlay(std::uint32_t frame) {
  if (disposed_) return;
  showFrame(frame);
  stopped = false;
}

void TK_GpuMovieClip::setCurrentFrame(std::uint32_t frame) {
  if (!disposed_) showFrame(frame);
}

void TK_GpuMovieClip::nextFrame() {
  if (disposed_ || totalFrames_ == 0) return;
  if (currentFrame_ < totalFrames_) {
    showFrame(currentFrame_ + 1);
  } else if (repeat) {
    showFrame(1);
  }
}

void TK_GpuMovieClip::prevFrame() {
  if (disposed_ || totalFrames_ == 0) return;
  if (currentFrame_ > 1) {
    showFrame(currentFrame_ - 1);
  } else if (repeat) {
    showFrame(totalFrames_);
  }
}

void TK_GpuMovieClip::onAddedToStage(runtime::Event&) {
  frameTime_ = 0;
  // The lookup starts at the parent the clip has now, so it is repeated on each stage entry.
  link_.bind(this, TK_ClipController::getGpuController(parent()));
}

void TK_GpuMovieClip::onRemovedFromStage(runtime::Event&) { link_.unbind(this); }

void TK_GpuMovieClip::dispose() {
  if (disposed_) return;
  // Set before the teardown, so a repeated call returns at once and a tick whose action disposed
  // the clip stops before showing another frame.
  disposed_ = true;
  link_.unbind(this);
  removeEventListener(runtime::Event::ADDED_TO_STAGE, runtime::delegate<&TK_GpuMovieClip::onAddedToStage>(this));
  removeEventListener(runtime::Event::REMOVED_FROM_STAGE,
                      runtime::delegate<&TK_GpuMovieClip::onRemovedFromStage>(this));
  TK_GpuSprite::dispose();
}

}  // namespace tavik
