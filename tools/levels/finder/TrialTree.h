#pragma once
#include <chrono>
#include <csignal>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include <sys/types.h>

#include "levels/WalkthroughText.h"
#include "levels/finder/GameRun.h"

// The processes of a search. The finder's own process, the coordinator, never runs the game: it
// forks one root process, which starts the game, plays to the search's first frame and serves
// there as node 0. A node is a game process waiting between two frames: asked to try keys, it
// forks a child (a copy-on-write snapshot of the whole game) that plays them and reports the
// state at their end; a tried child then quits, a grown one stays as a new node. A node quits
// when the coordinator lets go of it, every process when the coordinator is gone. Each process
// talks to the coordinator over its own socket pair; a node hands over the coordinator's end of
// each child's pair. Results do not depend on the order in which processes finish.
namespace walkfinder {

struct Trial {
  std::uint32_t node = 0;  // the node whose state the keys are played from
  leveltools::HeldKeys keys;
  bool grow = false;  // the child stays as a node
  // The node's last trial of the batch, after which it is let go: it plays the keys itself in
  // place of a child (one fork fewer). No later trial of the batch may name the node.
  bool last = false;
};

class TrialTree {
 public:
  // The longest key list of one trial, in frames.
  static constexpr std::size_t MAX_KEYS = 512;
  using Clock = std::chrono::steady_clock;

  // At most `jobs` trials play at once.
  explicit TrialTree(unsigned jobs);
  ~TrialTree();
  TrialTree(const TrialTree&) = delete;
  TrialTree& operator=(const TrialTree&) = delete;

  // Forks the root, which runs `body` with its channel; the body ends in serve(). The root's
  // first report (status Failed when it was lost), node 0.
  RunState startRoot(const std::function<void(int channel)>& body);
  // Plays the trials and returns their states in the trials' order; the node of a grown trial
  // gets the id in `grown` (0 when it did not report). Trials left when `deadline` passes, or
  // once `*stop` is set, come back Failed, and `expired` is set.
  std::vector<RunState> run(const std::vector<Trial>& trials, std::vector<std::uint32_t>& grown, Clock::time_point deadline,
                            bool& expired, const volatile std::sig_atomic_t* stop = nullptr);
  // The node quits.
  void release(std::uint32_t node);

  // Game side: reports `reached` and serves as a node on `channel`; never returns.
  [[noreturn]] static void serve(GameRun& run, int channel, const RunState& reached);
  // Copies this process's private memory into fresh mappings of its own, byte for byte at the
  // same addresses, so that its forks no longer pay for the generations of forks above it (what
  // cannot be copied safely is left as it is). A node does it every few generations.
  static void freshenMemory();

 private:
  // Reaps the game processes that have ended; false once none is left.
  bool reap();

  unsigned jobs_;
  pid_t root_ = -1;
  std::uint32_t nextId_ = 1;
  std::map<std::uint32_t, int> nodes_;  // id to the coordinator's end of its channel
};

}  // namespace walkfinder
