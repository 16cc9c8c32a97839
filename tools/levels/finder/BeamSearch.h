#pragma once
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <set>
#include <tuple>
#include <vector>

#include "levels/WalkthroughText.h"
#include "levels/finder/GameRun.h"
#include "levels/finder/NavigationField.h"
#include "levels/finder/WalkthroughGoals.h"

// The search's choices, apart from the processes that play them: the macro actions tried from
// every state (hold a direction for one segment, with or without a jump at its start or its
// middle), the score of a state (goals taken in order, then the path length to the next goal's
// nearest object, less for health lost) and which states go on (the best, and the best of those
// standing where no state stood before, so that the beam spreads over the level instead of
// crowding before a wall). How many go on is the caller's: see SearchOptions.
namespace walkfinder {

struct SearchOptions {
  std::uint32_t beam = 6;                // states kept at each step, at first and after each goal taken
  std::uint32_t maxBeam = 48;            // the most states kept: the beam doubles while the search is stuck
  std::uint32_t patience = 30;           // steps without getting closer to the next goal before it doubles
  std::uint32_t segment = 10;            // frames of one macro action
  std::uint64_t maxExpansions = 200000;  // trials played, at most
  std::uint64_t maxTicks = 4000000;      // frames played by all trials, at most
  double maxSeconds = 600;               // wall time, at most
  std::uint32_t maxFrames = 36000;       // the longest walkthrough (10 minutes of play)
  unsigned jobs = 4;                     // trials played at once
  // When set and non-zero (a signal handler's flag), the search stops as if out of budget.
  const volatile std::sig_atomic_t* stop = nullptr;
};

class BeamSearch {
 public:
  BeamSearch(const GoalSet& goals, std::vector<NavigationField> fields, const SearchOptions& options);

  const std::vector<leveltools::HeldKeys>& actions() const { return actions_; }
  // The actions worth trying from the state: a jump pressed while the hero cannot jump yet plays
  // as the same roll without it, so it is left out.
  std::vector<std::size_t> actionsFrom(const RunState& s) const;
  // Every goal taken in order and the level completed.
  bool complete(const RunState& s) const;
  double score(const RunState& s) const;
  // The goals taken in order.
  std::size_t goalsTaken(const RunState& s) const;
  // The path length from the state's hero to the next goal (0 when none is left).
  double distanceToGoal(const RunState& s) const;
  // Of states still playing, the indexes of those that go on, best first, at most `beam`.
  std::vector<std::size_t> select(const std::vector<RunState>& states, std::size_t beam);

 private:
  using Place = std::tuple<std::size_t, std::uint64_t, std::int32_t, std::int32_t>;
  Place coarsePlace(const RunState& s) const;

  const GoalSet& goals_;
  std::vector<NavigationField> fields_;
  SearchOptions options_;
  std::vector<leveltools::HeldKeys> actions_;
  std::vector<std::uint32_t> jumpAt_;  // per action, the frame its jump is pressed (none: UINT32_MAX)
  std::set<Place> visited_;
};

}  // namespace walkfinder
