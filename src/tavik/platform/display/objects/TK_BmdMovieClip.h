#pragma once
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "tavik/platform/display/TK_ClipController.h"
#include "tavik/platform/display/clipStates/TK_BmdClipState.h"
#include "tavik/platform/display/interfaces/TK_IMovieClip.h"
#include "tavik/platform/display/objects/TK_BmdSprite.h"

namespace tavik {

// Plays the rasterised frames of one or more states (state 1 from its class). It has no clock:
// when it reaches the stage it binds to the nearest clip controller at or above its parent, and
// each update of that controller calls onEnterFrame(), which advances at most one frame at the
// clip's rate over the stage's frame rate (60 while the stage's rate is 0 or less). A frame's
// action runs when the clip leaves that frame, before the next one shows. Made with
// std::make_shared; not pooled. Frames and states count from 1.
class TK_BmdMovieClip : public TK_BmdSprite, public TK_IMovieClip {
 public:
  explicit TK_BmdMovieClip(const runtime::ClassInfo* clipClass = nullptr, bool smoothing = false, double fps = 60);
  ~TK_BmdMovieClip() override;

  // Also sets the frame count from the asset.
  void initContentByName(const std::string& name) final;
  // Appends the class's stored frames as the next state (the first becomes current). The
  // store's errors pass through.
  TK_BmdClipState* addState(const runtime::ClassInfo& stateClass, double fps = 60);
  // Leaves its controller and the stage notices, then disposes as the sprite does.
  void dispose() override;
  void removeFromParent(bool destroy = true) override { TK_BmdSprite::removeFromParent(destroy); }

  void onEnterFrame() final;
  // Files the action on that frame of the current state (1..totalFrames; others are ignored).
  void addFrameAction(std::uint32_t frame, const FrameAction& action) override;
  // Clamp to 1..totalFrames, show, and stop or play.
  void gotoAndStop(std::uint32_t frame) override;
  void gotoAndPlay(std::uint32_t frame) override;
  // One frame on (back); past the last (first) frame only with `repeat`.
  void nextFrame() override;
  void prevFrame() override;
  void play() override { stopped = false; }
  void stop() override { stopped = true; }
  void pause() override { stopped = true; }
  // A new clip over the same asset: frame 1, the asset's frame count, rate 60, no states.
  std::shared_ptr<TK_BmdSprite> clone() const override;

  std::uint32_t currentState() const final { return currentState_; }
  // 1..totalStates: the state's rate, frames and actions, frame 1 shown; others are ignored.
  void setCurrentState(std::uint32_t state) final;
  std::uint32_t currentFrame() const final { return currentFrame_; }
  // Clamps and shows; `stopped` is left alone.
  void setCurrentFrame(std::uint32_t frame) final;
  std::uint32_t totalFrames() const final { return totalFrames_; }
  bool onFirstFrame() const { return currentFrame_ == 1; }
  bool onLastFrame() const { return currentFrame_ == totalFrames_; }
  double fps() const override { return fps_; }
  // Taken as given (0 holds the clip); the current state keeps a positive value, else 1.
  void setFps(double v) override;
  // Frames advanced per tick (the accumulator's increment).
  double frameDuration() const { return frameDuration_; }
  std::uint32_t totalStates() const { return totalStates_; }
  bool reverse() const override { return reverse_; }
  void setReverse(bool v) override { reverse_ = v; }
  // Stored and reported only: ticks always wrap.
  bool loop() const override { return loop_; }
  void setLoop(bool v) override { loop_ = v; }

  // The controller the clip is bound to, or null.
  TK_ClipController* clipController() const { return link_.controller(); }
  bool disposed() const { return disposed_; }

  // nextFrame() and prevFrame() wrap at the ends.
  bool repeat = false;
  // No stepping while true.
  bool stopped = false;

 private:
  void onAddedToStage(runtime::Event&);
  void onRemovedFromStage(runtime::Event&);
  void showFrame(std::uint32_t frame);
  void updateFrameDuration();

  double fps_ = 60;
  std::uint32_t currentState_ = 0;
  std::uint32_t totalStates_ = 0;
  std::uint32_t totalFrames_ = 0;
  double frameDuration_ = 0;
  bool reverse_ = false;
  bool loop_ = false;
  double frameTime_ = NAN;  // no number until the clip first reaches the stage
  std::vector<std::unique_ptr<TK_BmdClipState>> states_;
  std::vector<FrameAction>* actions_ = nullptr;  // the current state's own slots
  TK_ClipController::Link link_;
  bool disposed_ = false;
};

}  // namespace tavik
