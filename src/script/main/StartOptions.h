#pragma once
#include <cstdint>
#include <map>
#include <string>

namespace script {

// What the program asks of a run beyond the plain start (development and headless runs), and
// what the level flow reports back. The program owns it and hands it to the level flow before
// start-up (GameManager::startOptions); the flow reads it once, when it is made, and writes the
// result as the level ends.
struct StartOptions {
  // Open this level (1 to 30) straight after start-up; 0: the first screen only.
  std::int32_t level = 0;
  // A walkthrough document played into the controller from the first level start.
  std::string walkthrough;
  // Level documents played in place of the compiled-in ones, by level number.
  std::map<std::int32_t, std::string> levelDocuments;
  // End the run (Application::quit) once the level is decided: completed, lost, or the
  // walkthrough used up for 300 ticks without either.
  bool quitWhenDecided = false;

  struct Result {
    bool decided = false;
    bool completed = false;
    std::int32_t level = 0;
    std::uint32_t timeElapsed = 0;  // whole seconds
    std::uint32_t starsCollected = 0;
    std::uint32_t starsTotal = 0;
    std::int32_t stars = 0;  // earned, 0 to 3
    bool treasure = false;   // the chest was opened
    std::uint32_t deaths = 0;             // the hero's deaths in the level so far
    std::uint32_t walkthroughFrames = 0;  // frames of the walkthrough played when the level was decided
    std::uint64_t stateHash = 0;  // Game::stateHash when the level was decided
  } result;
};

}  // namespace script
