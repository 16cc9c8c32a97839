#pragma once
#include <memory>

#include "runtime/Sprite.h"
#include "runtime/VectorClip.h"

namespace app {

// What the window shows until the game's start-up runs: the launch background covering the
// view, the title and the loading bar whose fill grows over about two seconds (120 frames).
class LaunchPreview : public runtime::Sprite {
 public:
  static constexpr int kFillFrames = 120;

  // Raises runtime::Error when one of the three pictures is missing or broken.
  LaunchPreview(int viewWidth, int viewHeight);
  ~LaunchPreview() override;

 private:
  void onEnterFrame(runtime::Event&);
  std::shared_ptr<runtime::VectorClip> bar_;
  int frame_ = 0;
};

}  // namespace app
