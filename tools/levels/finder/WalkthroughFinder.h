#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "levels/finder/BeamSearch.h"
#include "levels/finder/GameRun.h"
#include "levels/finder/WalkthroughGoals.h"

// The walkthrough finder's jobs on one level: replay a walkthrough (a clean run in a fresh
// process, as `rollquest --headless --level N --walkthrough FILE` plays it), and search for one
// that takes the goals in order and completes the level, from the start or after a given prefix.
// The processes that play the game take their stores from ROLLQUEST_DATA_DIR, which the caller
// points at a folder of its own.
namespace walkfinder {

struct Replay {
  bool ran = false;  // false: the replay's process was lost (`error` says why)
  std::string error;
  RunState state;  // at the level's decision, or where the run stopped
  std::size_t goalsTaken = 0;
};

// Plays the walkthrough file (a text walkthrough or a recording, read as the program reads it)
// in a fresh process forked from this one, which must not have started the game itself.
Replay replayWalkthrough(const LevelToPlay& level, const std::string& walkthroughPath, const GoalSet& goals,
                         bool traces = false);

struct FindRequest {
  LevelToPlay level;
  GoalSet goals;
  std::vector<NavigationField> fields;  // one per goal object
  leveltools::HeldKeys prefix;          // the hand-written start of the walkthrough, if any
  SearchOptions options;
  bool traces = false;
  std::function<void(const std::string&)> progress;  // a line about the search's progress
};

struct Found {
  bool found = false;
  std::string why;            // when not found: what ran out, how far the search came
  leveltools::HeldKeys keys;  // the whole walkthrough, the prefix included (not found: the best try's)
  RunState state;             // the state the search saw at the level's decision
  std::uint64_t trials = 0, ticks = 0;
  double seconds = 0;
};

Found findWalkthrough(const FindRequest& request);

}  // namespace walkfinder
