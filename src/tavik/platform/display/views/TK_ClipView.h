#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "runtime/ClassRegistry.h"
#include "tavik/platform/display/interfaces/TK_IMovieClip.h"
#include "tavik/platform/display/views/MovieClipView.h"
#include "tavik/platform/display/views/TK_View.h"
#include "tavik/platform/pools/Pooled.h"

namespace tavik {

class TK_BmdMovieClip;
class TK_GpuMovieClip;
class TK_ClipState;

// The pooled view of a frame animation: a library class whose frames the rasteriser has drawn,
// played by a TK_BmdMovieClip (bitmap mode) or by an untouchable TK_GpuMovieClip over the
// textures whose names begin with the class's short name (GPU mode; smoothing has no effect
// there). Further classes become further states (from 1, in the order added). It advances only
// when a clip controller above it is updated. Made by create() and given back by dispose();
// nothing of a former life survives a create(). Once disposed, playback calls are ignored and
// reads give 0 or false.
class TK_ClipView : public MovieClipView<TK_View>, public Pooled<TK_ClipView> {
 public:
  // State 1 of the class at `fps` (not above 0: 1). The bitmap store's errors, or in GPU mode
  // runtime::ArgumentError "Empty texture array", pass through before any view is taken.
  static TK_ClipView* create(const runtime::ClassInfo& clipClass, bool smoothing = false, double fps = 60);
  // runtime::Error "Невозможно найти класс с именем " + name for an undefined name.
  static TK_ClipView* createByName(std::string_view name, bool smoothing = false, double fps = 60);

  void dispose() override;
  // Appends the class's frames as the next state; the current state does not change. Null
  // once disposed.
  TK_ClipState* addState(const runtime::ClassInfo& stateClass, double fps = 60);

  void onEnterFrame() final;
  void addFrameAction(std::uint32_t frame, const FrameAction& action) final;
  // One frame on (back); the clip stays at the last (first) frame.
  void nextFrame() final;
  void prevFrame() final;
  void play() override;
  void pause() override;
  void stop() override;
  // Clamped to 1..totalFrames.
  void gotoAndStop(std::uint32_t frame) override;
  void gotoAndPlay(std::uint32_t frame) override;
  std::uint32_t currentState() const final;
  // 1..number of states (also the current one: restarts it at frame 1); others are ignored.
  void setCurrentState(std::uint32_t state) final;
  std::uint32_t currentFrame() const override;
  // Clamps and shows; play or stop is left alone.
  void setCurrentFrame(std::uint32_t frame) override;
  std::uint32_t totalFrames() const override;
  bool isLastFrame() const;
  bool reverse() const override;
  void setReverse(bool v) override;
  bool loop() const override;
  void setLoop(bool v) override;
  double fps() const override;
  void setFps(double v) override;
  const runtime::ClassInfo* clipClass() const { return clipClass_; }

  // engine-internal: the back end (also bmdView or gpuView).
  std::shared_ptr<TK_BmdMovieClip> bmdClip;
  std::shared_ptr<TK_GpuMovieClip> gpuClip;

 protected:
  TK_ClipView() = default;

 private:
  friend class Pooled<TK_ClipView>;
  // The back-end clip of either mode, or null once disposed.
  TK_IMovieClip* clip() const;
  const runtime::ClassInfo* clipClass_ = nullptr;
};

}  // namespace tavik
