/*
 * Drives frames in a plain loop without waiting between them, and takes the screenshot from the
 * stage afterwards.
 */
#include "runtime/HeadlessHost.h"

#include "runtime/Application.h"
#include "runtime/Clock.h"
#include "runtime/FileWriter.h"
#include "runtime/FrameLoop.h"
#include "runtime/Stage.h"

namespace runtime {

bool HeadlessHost::run(int frames, const std::string& screenshotPath, std::string& error) {
  // Only a writer started by this call is stopped at the end; one already running goes on.
  const bool startedWriter = !FileWriter::background();
  FileWriter::startBackground();
  Clock::useVirtualTime();
  for (int i = 0; i < frames && !Application::instance().quitRequested(); ++i) {
    // frames_ carries over between calls: after run(60) the next run starts at 1000 ms.
    Clock::setVirtualMillis(frames_ * 1000.0 / 60.0);
    FrameLoop::runFrame(stage_);
    ++frames_;
  }
  if (startedWriter) FileWriter::stop();  // every write asked is on disk when the run ends
  if (screenshotPath.empty()) return true;
  return stage_.saveScreenshot(screenshotPath, error);
}

}  // namespace runtime
