#pragma once
#include <memory>
#include <string>
#include <string_view>

namespace runtime {
class Stage;
}
namespace script {
struct StartOptions;
}

namespace app {

// Frames a headless walkthrough run may take when no frame count is given: an hour of play.
constexpr int kWalkthroughFrames = 60 * 60 * 60;

// The game set up as the program runs it, shared by main() and by the tools that play the game
// in-process exactly as `rollquest` does (the walkthrough finder): the run's options handed to
// the level flow, the art's class resolver, the operations SDK behind the sponsor facade and a
// stage with the alert overlay; startShell() then puts the phone shell (MainBuild, hosting the
// game movie) on it. The caller runs a host over stage() and keeps `start` alive until end().
// One per process; main thread.
class GameProgram {
 public:
  // `shell`: a stage of the shell's size; otherwise the plain stage of a test scene.
  GameProgram(script::StartOptions& start, bool shell);
  ~GameProgram();
  GameProgram(const GameProgram&) = delete;
  GameProgram& operator=(const GameProgram&) = delete;

  runtime::Stage& stage() const { return *stage_; }
  // The shell, run as on a phone system when `emulateOs` is "AND" or "IOS" (simulated ads).
  // Throws runtime::Error when the shell cannot be made.
  void startShell(const std::string& emulateOs);
  // Every view off the stage, the simulated ads and the GPU layer stopped, the options
  // forgotten by the level flow. A second call does nothing.
  void end();

 private:
  std::shared_ptr<runtime::Stage> stage_;
  bool ended_ = false;
};

// The outcome of a headless walkthrough run as the program prints it, each line led by
// "PROGRAM: ": the level, completed or not, its time and the stars taken; once the level was
// decided, the walkthrough's frames played and the hero's deaths, and the final state digest.
//   rollquest: level 1 completed in 0:09 (9 s), stars taken 5 of 5, stars earned 3, treasure taken
//   rollquest: walkthrough frames played 427, hero deaths 0
//   rollquest: final state 3f2a...
std::string walkthroughRunReport(const script::StartOptions& start, std::string_view program);

}  // namespace app
