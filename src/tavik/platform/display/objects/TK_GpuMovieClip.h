#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "tavik/platform/display/TK_ClipController.h"
#include "tavik/platform/display/clipStates/TK_GpuClipState.h"
#include "tavik/platform/display/interfaces/TK_IMovieClip.h"
#include "tavik/platform/display/objects/TK_GpuSprite.h"

namespace tavik {

// A frame-by-frame clip of the GPU layer: each frame is a texture (usually a region of an atlas
// page), shown by swapping the image's texture, sizing the quad to it and taking its pivot. It
// has no clock: while on the GPU layer's stage it is bound to the nearest clip controller up its
// GPU-layer parents, and each update of that controller calls onEnterFrame(), which advances at
// most one frame, gaining fps / 60 frames of credit per update. A frame's action runs when the
// clip is about to leave that frame. Frames and states count from 1; position, scale, rotation
// (the GPU layer's radians) and alpha are the image's own. Made with std::make_shared; a
// disposed clip ignores playback.
class TK_GpuMovieClip : public TK_GpuSprite, public TK_IMovieClip {
 public:
  static constexpr const char* EMPTY_ERROR = "Empty texture array";

  // State 1 of the textures at `fps` (not above 0: 1). runtime::ArgumentError EMPTY_ERROR for
  // an empty list.
  explicit TK_GpuMovieClip(GpuFrames textures, double fps = 60);
  ~TK_GpuMovieClip() override;

  // Appends a state (the first one added becomes current at once); an empty list is taken and
  // shows nothing when chosen.
  TK_GpuClipState* addState(GpuFrames textures, double fps = 60);
  // 1 <= frame <= totalFrames of the current state; other frames are ignored.
  void addFrameAction(std::uint32_t frame, const FrameAction& action) override;
  void onEnterFrame() override;
  // Clamp to 1..totalFrames, show, and stop or play.
  void gotoAndStop(std::uint32_t frame) override;
  void gotoAndPlay(std::uint32_t frame) override;
  // One frame on (back); past the last (first) frame only with `repeat`. `stopped` stays.
  void nextFrame() override;
  void prevFrame() override;
  void play() override { stopped = false; }
  void stop() override { stopped = true; }
  void pause() override { stopped = true; }
  // Leaves its controller and the stage notices, then disposes the image.
  void dispose() override;
  void removeFromParent(bool dispose = false) override { GpuDisplayObject::removeFromParent(dispose); }

  std::uint32_t currentState() const override { return currentState_; }
  // 1..totalStates: the state's rate, textures and actions, frame 1 shown; `stopped` and the
  // credit stay. Others are ignored.
  void setCurrentState(std::uint32_t state) override;
  std::uint32_t currentFrame() const override { return currentFrame_; }
  // Clamps and shows.
  void setCurrentFrame(std::uint32_t frame) override;
  std::uint32_t totalFrames() const override { return totalFrames_; }
  std::uint32_t totalStates() const { return totalStates_; }
  bool onFirstFrame() const { return currentFrame_ == 1; }
  bool onLastFrame() const { return currentFrame_ == totalFrames_; }
  double fps() const override { return fps_; }
  // The clip takes the value as given (0 or less: it no longer advances); the current state
  // keeps a positive value, else 1.
  void setFps(double v) override;
  double frameDuration() const { return frameDuration_; }
  bool reverse() const override { return reverse_; }
  void setReverse(bool v) override { reverse_ = v; }
  // Stored and reported only: playback always wraps.
  bool loop() const override { return loop_; }
  void setLoop(bool v) override { loop_ = v; }
  // The current state's frames (the state's own list).
  const GpuFrames& textures() const;
  const std::vector<std::unique_ptr<TK_GpuClipState>>& states() const { return states_; }
  double frameTime() const { return frameTime_; }
  TK_ClipController* clipController() const { return link_.controller(); }
  bool disposed() const { return disposed_; }

  // TK_ISprite: the image's own values (rotation in radians).
  double width() const override { return GpuDisplayObject::width(); }
  void setWidth(double v) override { GpuDisplayObject::setWidth(v); }
  double height() const override { return GpuDisplayObject::height(); }
  void setHeight(double v) override { GpuDisplayObject::setHeight(v); }
  double x() const override { return GpuDisplayObject::x(); }
  void setX(double v) override { GpuDisplayObject::setX(v); }
  double y() const override { return GpuDisplayObject::y(); }
  void setY(double v) override { GpuDisplayObject::setY(v); }
  double scaleX() const override { return GpuDisplayObject::scaleX(); }
  void setScaleX(double v) override { GpuDisplayObject::setScaleX(v); }
  double scaleY() const override { return GpuDisplayObject::scaleY(); }
  void setScaleY(double v) override { GpuDisplayObject::setScaleY(v); }
  double rotation() const override { return GpuDisplayObject::rotation(); }
  void setRotation(double radians) override { GpuDisplayObject::setRotation(radians); }
  double alpha() const override { return GpuDisplayObject::alpha(); }
  void setAlpha(double v) override { GpuDisplayObject::setAlpha(v); }

  // nextFrame() and prevFrame() wrap at the ends.
  bool repeat = false;
  // No playback steps while true.
  bool stopped = false;

 private:
  void onAddedToStage(runtime::Event&);
  void onRemovedFromStage(runtime::Event&);
  void showFrame(std::uint32_t frame);

  double fps_ = 60;
  std::uint32_t currentState_ = 0;
  std::uint32_t totalStates_ = 0;
  std::uint32_t currentFrame_ = 1;
  std::uint32_t totalFrames_ = 0;
  double frameDuration_ = 1;
  double frameTime_ = 0;
  bool reverse_ = false;
  bool loop_ = false;
  bool disposed_ = false;
  std::vector<std::unique_ptr<TK_GpuClipState>> states_;
  const GpuFrames* textures_ = nullptr;  // the current state's own list
  std::vector<FrameAction>* actions_ = nullptr;
  TK_ClipController::Link link_;
};

}  // namespace tavik
