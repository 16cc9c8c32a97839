#pragma once
#include <cstdint>
#include <string>

#include "runtime/CHandles.h"

#include "runtime/Point.h"

union SDL_Event;

namespace runtime {

class Stage;

// The window host: an SDL window "Roll Quest" showing the stage letterboxed (resizable; F11 or
// Alt+Enter toggles full screen), one streaming texture per frame with the stage's overlay (the
// GPU layer) drawn over it through the window's renderer, the real clock, pacing to the
// stage frame rate. Focus loss or minimising deactivates the application, regaining activates
// it; closing the window asks it to quit. From open() to its end, files are written off the frame
// (FileWriter), and all of them are on disk when it is gone.
class DesktopHost {
 public:
  explicit DesktopHost(Stage& stage);
  ~DesktopHost();
  DesktopHost(const DesktopHost&) = delete;
  DesktopHost& operator=(const DesktopHost&) = delete;

  // Starts SDL video and opens the window; false with `error` when there is no display.
  bool open(std::string& error);
  // Runs until the application quits, or `maxFrames` frames when above 0. With a screenshot path
  // the last frame is written as PNG; false (with `error`) when that fails.
  bool run(int maxFrames, const std::string& screenshotPath, std::string& error);
  int framesRun() const { return frames_; }
  // The window renderer's name ("software", "opengl", ...); empty before open().
  std::string rendererName() const;
  // One frame without pacing: the pending SDL events, the frame loop's work, then the picture
  // shown (skipped while minimised unless `forcePresent`). run() is made of these; a benchmark
  // may drive them on the virtual clock. Needs an open window.
  void step(bool forcePresent = false);

  // One SDL event turned into stage input, key events, activation or the quit request.
  // Without an open window, window px are taken as stage px. While the stage takes touch points,
  // the mouse events SDL makes from touches are ignored (the finger events carry them).
  void handleEvent(const SDL_Event& e);
  // Window px to stage px under the present letterbox.
  Point toStage(double windowX, double windowY) const;

 private:
  struct Box {
    double x, y, scale;
  };
  static Box fit(int w, int h, int stageW, int stageH);
  void present();
  void toggleFullscreen();
  bool touchMade(std::uint32_t mouseId) const;

  Stage& stage_;
  SdlWindow window_;
  SdlRenderer renderer_;
  SdlTexture texture_;        // ARGB, blended over the overlay's picture
  SdlTexture opaqueTexture_;  // in the window's own layout, copied as it is; null when none serves
  bool videoStarted_ = false;
  bool writesInBackground_ = false;  // this host started the file writer's thread
  bool minimised_ = false;
  int frames_ = 0;
};

}  // namespace runtime
