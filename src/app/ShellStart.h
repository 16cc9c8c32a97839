#pragma once
#include <memory>
#include <string>

namespace runtime {
class Stage;
}

namespace app {

// The program between its command line and its host, shared by main() and the window benchmark:
// the stage with the alert overlay, the GPU layer when asked for, the operations SDK behind the
// game's sponsor facade, and the phone shell (MainBuild hosting the game movie) on the stage, or
// a bare 700 x 525 stage for a test scene. Main thread; one program at a time.
class ShellStart {
 public:
  // The stage: 936 x 525 under the shell, 700 x 525 without it. With `gpu` the GPU display layer
  // is chosen before the first view is made and drawn beneath the display list.
  static std::shared_ptr<runtime::Stage> makeStage(bool shell, bool gpu);
  // Puts the shell on the stage, running as on that phone system ("AND", "IOS"; empty: as it is).
  // Raises runtime::Error when the shell cannot start.
  static void startShell(const std::shared_ptr<runtime::Stage>& stage, const std::string& emulateOs);
  // Takes everything off the stage and stops what makeStage() and startShell() started.
  static void stop(runtime::Stage& stage);
};

}  // namespace app
