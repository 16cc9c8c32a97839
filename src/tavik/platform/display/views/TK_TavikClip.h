#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/ClassRegistry.h"
#include "runtime/Event.h"
#include "tavik/platform/animation/TK_AnimationData.h"
#include "tavik/platform/display/TK_ClipController.h"
#include "tavik/platform/display/interfaces/TK_IMovieClip.h"
#include "tavik/platform/display/views/MovieClipView.h"
#include "tavik/platform/display/views/TK_ViewContainer.h"

namespace tavik {

// Shows one bone animation read by TK_AnimationFactory: one child view per bone (a sprite view
// for a "Sprite" bone, a clip view for a "MovieClip" bone, the first bone on top), posed each
// tick from the shared poses by state and frame (both from 1). Adds per-clip frame actions and a
// cross-fade of `changeStateTime` ticks between states. Advances only through onEnterFrame,
// called by the nearest clip controller above it, which it joins while on the stage. Pooled:
// made by create(), returned by dispose() (see enablePooling).
class TK_TavikClip : public MovieClipView<TK_ViewContainer>, public Pooled<TK_TavikClip> {
 public:
  static constexpr const char* SPRITE = "Sprite";
  static constexpr const char* MOVIE_CLIP = "MovieClip";
  // When on, disposed clips go to the pool and create() reuses them; when off, a clip from
  // create() is freed by its dispose().
  static bool enablePooling;

  // A clip of the animation registered under `name`. Raises runtime::Error for a name never read
  // and the asset store's error for a bone whose library class is missing (the clip is then
  // disposed again).
  static TK_TavikClip* create(const std::string& name, bool smoothing = true);
  // Free clips in the pool.
  using Pooled<TK_TavikClip>::poolLength;
  using Pooled<TK_TavikClip>::isPooled;

  // An empty clip that shows nothing until build() (subclasses, or TK_View::construct).
  TK_TavikClip();
  ~TK_TavikClip() override;

  // Builds the clip from the animation registered under `animationName`: bones, state 1, frame 1,
  // playing. Once per life: building a built clip raises runtime::Error.
  void build(const std::string& animationName, bool smoothing = true);
  void dispose() override;

  // One tick: the cross-fade, or the current frame's action, its pose and the move to the next
  // frame (always wrapping; backwards with `reverse`).
  void onEnterFrame() final;
  // Frames are clamped to 1..totalFrames.
  void gotoAndStop(std::uint32_t frame) override;
  void gotoAndPlay(std::uint32_t frame) override;
  // Wrap at the ends only with `repeat`.
  void nextFrame() override;
  void prevFrame() override;
  void play() override { stopped = false; }
  void pause() override { stopped = true; }
  void stop() override { stopped = true; }
  // The action of a frame of state `state` (or of the current state); one per frame, a later one
  // replaces it; out of range is ignored. Actions belong to this clip, not to the animation.
  void addStateFrameAction(std::uint32_t frame, const FrameAction& action, std::int32_t state);
  void addFrameAction(std::uint32_t frame, const FrameAction& action) override;
  // Changes state at once, without the cross-fade, and shows the current frame (running its action).
  virtual void fastChangeState(std::int32_t state);
  // The first child, in child order, that is a sprite view or a clip view of that library class.
  virtual TK_View* getChildByClass(const runtime::ClassInfo& childClass) const;

  // Writing changes state with the cross-fade (ignored when out of range or already current).
  std::uint32_t currentState() const override;
  void setCurrentState(std::uint32_t state) override;
  bool isLastFrame() const { return currentFrame_ == totalFrames_; }
  std::uint32_t currentFrame() const final { return currentFrame_; }
  void setCurrentFrame(std::uint32_t frame) final;
  std::uint32_t totalFrames() const final { return totalFrames_; }
  std::uint32_t totalStates() const;
  bool reverse() const override { return reverse_; }
  void setReverse(bool v) override { reverse_ = v; }
  // Kept and read back; playback always wraps.
  bool loop() const override { return loop_; }
  void setLoop(bool v) override { loop_ = v; }
  // Accepted and ignored: reads give 0.
  double fps() const override { return 0; }
  void setFps(double v) override { fps_ = v; }

  // Ticks of the cross-fade between states; 0 counts as 1.
  std::uint32_t changeStateTime = 8;
  // Lets nextFrame and prevFrame wrap from one end to the other.
  bool repeat = false;
  // While true, ticks do nothing (a running cross-fade waits too).
  bool stopped = false;

 protected:
  // Makes one bone view from its kind, library class name and starting pose, and adds it at
  // child index 0, below the bones made before it.
  virtual TK_View* createBoneView(const std::string& type, const std::string& name, const BonePose& data);

 private:
  // The current frame's action, then its pose; false when the action stopped or disposed the clip.
  bool showFrame();
  void applyPose(const std::vector<BonePose>& poses);
  void onAddedToStage(runtime::Event&);
  void onRemovedFromStage(runtime::Event&);

  std::int32_t currentState_ = -1;
  std::uint32_t currentFrame_ = 0;
  std::uint32_t totalFrames_ = 0;
  const TK_TavikClipState* state_ = nullptr;
  std::shared_ptr<const TK_AnimationData> animation_;
  std::vector<TK_View*> bones_;
  std::vector<std::vector<FrameAction>> actions_;
  bool tweening_ = false;
  std::uint32_t tweenCounter_ = 0;
  const std::vector<BonePose>* startPoses_ = nullptr;
  bool reverse_ = false;
  bool loop_ = false;
  double fps_ = 0;
  bool smoothing_ = false;
  TK_ClipController::Link controller_;
  // Counts disposals, so a step can tell that an action disposed (and maybe reused) the clip.
  std::uint64_t life_ = 0;
  bool fromCreate_ = false;  // made by create(): freed when disposed while pooling is off
};

}  // namespace tavik
