#pragma once
#include <cstdint>

#include "runtime/Delegate.h"
#include "tavik/platform/display/interfaces/TK_ISprite.h"

namespace tavik {

// A frame action: run before its frame shows; it may stop, dispose or re-state its clip.
using FrameAction = runtime::Delegate<void()>;

// The playback contract of every clip kind. Frames and states count from 1; a clip advances
// only through onEnterFrame, called by the clip controller above it once per tick. The sprite
// contract is a virtual base, so a clip class may also derive from a sprite class that has it.
class TK_IMovieClip : public virtual TK_ISprite {
 public:
  virtual void onEnterFrame() = 0;
  virtual void gotoAndStop(std::uint32_t frame) = 0;
  virtual void gotoAndPlay(std::uint32_t frame) = 0;
  virtual void nextFrame() = 0;
  virtual void prevFrame() = 0;
  virtual void play() = 0;
  virtual void pause() = 0;
  virtual void stop() = 0;
  // Runs the action when that frame of the current state is reached (one per frame).
  virtual void addFrameAction(std::uint32_t frame, const FrameAction& action) = 0;
  virtual void removeFromParent(bool dispose = false) = 0;
  virtual double fps() const = 0;
  virtual void setFps(double v) = 0;
  virtual std::uint32_t currentFrame() const = 0;
  virtual void setCurrentFrame(std::uint32_t frame) = 0;
  virtual std::uint32_t currentState() const = 0;
  virtual void setCurrentState(std::uint32_t state) = 0;
  virtual std::uint32_t totalFrames() const = 0;
  virtual bool reverse() const = 0;
  virtual void setReverse(bool v) = 0;
  virtual bool loop() const = 0;
  virtual void setLoop(bool v) = 0;
  virtual void dispose() = 0;
};

}  // namespace tavik
