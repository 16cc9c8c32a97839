#pragma once
#include "runtime/Sprite.h"

namespace script {

// The game movie's entry. The movie is one frame, all in memory at once: on its first frame
// (its last) the preloader makes the class "script.main.GameRoot" from the class registry, adds
// it as its child and stops listening to frames. Its construction registers the game's classes
// (GameClasses). Main thread.
class DovraPreloader : public runtime::Sprite {
 public:
  DovraPreloader();
  ~DovraPreloader() override;

  int currentFrame() const { return 1; }
  int totalFrames() const { return 1; }

 private:
  void onEnterFrame(runtime::Event&);
  bool listening_ = false;
};

}  // namespace script
