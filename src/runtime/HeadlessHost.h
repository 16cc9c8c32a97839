#pragma once
#include <string>

namespace runtime {

class Stage;

// Runs the frame loop without a window (SDL video is never started), as fast as it goes, on the
// virtual clock: frame n (from 0) runs at n x 1000/60 ms, so runs repeat exactly. Files are
// written off the frame while it runs (FileWriter) and are all on disk when run() returns.
class HeadlessHost {
 public:
  explicit HeadlessHost(Stage& stage) : stage_(stage) {}

  // Runs `frames` frames, fewer when the application asks to quit. With a screenshot path the
  // last frame is rendered and written as PNG; false (with `error`) when that fails.
  bool run(int frames, const std::string& screenshotPath, std::string& error);
  int framesRun() const { return frames_; }

 private:
  Stage& stage_;
  int frames_ = 0;
};

}  // namespace runtime
