/*
 * Replays a given walkthrough, or searches for one by trying key sequences in forked game
 * processes. The replay runs the game in a single child, which sends its final state back through
 * a pipe. The search starts a root process at the end of the given prefix, then repeats one round:
 * play actions from each state of the beam, look for a completed level, and keep the chosen
 * results as the next beam. Kept states form a tree of parent links from which the keys are
 * rebuilt, while the processes behind them live in TrialTree and must be released when no longer
 * needed.
 */
#include "levels/finder/WalkthroughFinder.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <limits>

#include "app/GameProgram.h"
#include "app/WalkthroughFile.h"
#include "levels/finder/TrialTree.h"
#include "runtime/Errors.h"

namespace walkfinder {
namespace {

// A game process keeps only its own channel, and says nothing unless asked to.
void becomeGameProcess(int keep, bool traces) {
  // With `keep` at 3 there is nothing below it to close, and the range 3 to 2 would be invalid.
  // Descriptors 0 to 2 stay open in either case.
  if (keep > 3) ::close_range(3, static_cast<unsigned>(keep - 1), 0);
  ::close_range(static_cast<unsigned>(keep + 1), std::numeric_limits<unsigned>::max(), 0);
  if (traces) return;
  int quiet = ::open("/dev/null", O_WRONLY);
  if (quiet < 0) return;
  ::dup2(quiet, 1);
  ::dup2(quiet, 2);
  ::close(quiet);
}

// The texts are clauses, so that they also fit into a sentence such as "the given walkthrough ends
// where the hero died".
std::string statusText(const RunState& s) {
  switch (s.status) {
    case RunState::Playing: return "still playing";
    case RunState::Dead: return "the hero died";
    case RunState::Completed: return "the level was completed";
    case RunState::Lost: return "the level was lost";
    case RunState::Stalled: return "the game stopped taking the walkthrough's steps";
    case RunState::Failed: return "the process playing it was lost";
  }
  return "";
}

}  // namespace

// Forks so that the game runs in a process of its own: if it crashes, the caller gets an error in
// the result and carries on.
Replay replayWalkthrough(const LevelToPlay& level, const std::string& walkthroughPath, const GoalSet& goals,
                         bool traces) {
  Replay replay;
  int pipe[2];
  if (::pipe(pipe) != 0) {
    replay.error = "no pipe for the replay";
    return replay;
  }
  // Text still buffered at the fork would exist in both processes and could be printed twice.
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid < 0) {
    ::close(pipe[0]);
    ::close(pipe[1]);
    replay.error = "the replay's process cannot be started";
    return replay;
  }
  if (pid == 0) {
    becomeGameProcess(pipe[1], traces);
    RunState s;
    // An exception must not leave this block: the child would unwind into its copy of the caller's
    // code. It becomes a Failed state, which the parent reports as an error.
    try {
      GameRun run(level, app::WalkthroughFile::read(walkthroughPath), traces);
      run.watch(goals);
      // As the program's headless host: frames until the level is decided, an hour at most.
      for (int frame = 0; frame < app::kWalkthroughFrames && run.frame(); ++frame) run.noteTaken();
      // The loop skips noteTaken() when frame() returns false, so what the last frame took is
      // noted here.
      run.noteTaken();
      s = run.state();
    } catch (const std::exception&) {
      s.status = RunState::Failed;
    }
    ssize_t n = ::write(pipe[1], &s, sizeof s);
    ::_exit(n == static_cast<ssize_t>(sizeof s) ? 0 : 1);
  }
  ::close(pipe[1]);
  // The parent has closed its own writing end, so a child that dies without writing ends this loop
  // with an end of file instead of blocking it.
  RunState s;
  std::size_t got = 0;
  auto* bytes = reinterpret_cast<char*>(&s);
  while (got < sizeof s) {
    ssize_t n = ::read(pipe[0], bytes + got, sizeof s - got);
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(pipe[0]);
  // Waiting comes after reading, so the child is never waited for while it still has bytes to hand
  // over. Its exit status is not used; the byte count decides.
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (got != sizeof s || s.status == RunState::Failed) {
    replay.error = "the replay's process ended without a result";
    return replay;
  }
  replay.ran = true;
  replay.state = s;
  replay.goalsTaken = progressOf(goals, s.taken).done;
  return replay;
}

Found findWalkthrough(const FindRequest& request) {
  using Clock = TrialTree::Clock;
  const auto started = Clock::now();
  // Fractions of a second count down to the millisecond: 1.5 gives 1500 ms. The time to start the
  // root is part of the budget.
  const auto deadline = started + std::chrono::milliseconds(static_cast<long long>(request.options.maxSeconds * 1000));
  Found found;
  auto elapsed = [&] { return std::chrono::duration<double>(Clock::now() - started).count(); };
  auto finish = [&](Found f) {
    f.seconds = elapsed();
    return f;
  };
  auto say = [&](const std::string& line) {
    if (request.progress) request.progress(line);
  };
  BeamSearch search(request.goals, request.fields, request.options);
  TrialTree tree(request.options.jobs);

  // The body runs in the forked root only, on copies of everything it captures. It ends in
  // serve(), which never returns, so the code below runs in the coordinator alone.
  const RunState root = tree.startRoot([&](int channel) {
    becomeGameProcess(channel, request.traces);
    GameRun run(request.level, leveltools::compileHeldKeys(request.prefix), request.traces);
    run.watch(request.goals);
    const std::uint32_t prefix = static_cast<std::uint32_t>(request.prefix.size());
    const bool reached = run.playTo(prefix, 20000 + 4 * prefix);
    RunState s = run.state();
    // A prefix that was not played to its end must not pass as a starting point. As Stalled it
    // fails the Playing test below.
    if (!reached && s.status == RunState::Playing) s.status = RunState::Stalled;
    TrialTree::serve(run, channel, s);
  });
  // The prefix may already complete the level with every goal taken; then it is the answer as it
  // stands.
  if (search.complete(root)) {
    found.found = true;
    found.keys = request.prefix;
    found.state = root;
    return finish(found);
  }
  if (root.status != RunState::Playing) {
    found.why = request.prefix.empty() ? "the level cannot be played: " + statusText(root)
                                       : "the given walkthrough ends where " + statusText(root) + " (frame " +
                                             std::to_string(root.frame) + ")";
    return finish(found);
  }

  // Every state the search kept: where it came from, the action that led there, its process.
  struct Node {
    std::size_t parent;
    std::size_t action;
    RunState state;
    std::uint32_t process;
  };
  // Entries are only ever appended, so indices into this list stay valid even after a node's
  // process is released. The root has no parent, and its process is node 0 of the tree.
  std::vector<Node> nodes{{SIZE_MAX, 0, root, 0}};
  std::vector<std::size_t> beam{0};
  const auto& actions = search.actions();
  const std::size_t goalCount = request.goals.goals.size();
  std::size_t bestGoals = search.goalsTaken(root);
  std::size_t best = 0;  // the node with the best score so far
  // The beam's width: the base, doubled (up to the most) after `patience` steps in which the
  // best score did not improve, back to the base once a goal is taken.
  std::size_t width = std::max<std::uint32_t>(1, request.options.beam);
  // A maximum below the base width is ignored: a beam of 64 with a maximum of 10 stays at 64.
  const std::size_t widest = std::max<std::size_t>(width, request.options.maxBeam);
  std::uint32_t stuck = 0;
  // The states where each goal was first taken, the root first: their processes are kept, so
  // that when every branch dies the search goes back to the last of them with a wider beam, and
  // once the beam is at its widest, to the one before.
  std::vector<std::size_t> restarts{0};
  auto kept = [&](std::size_t node) { return std::find(restarts.begin(), restarts.end(), node) != restarts.end(); };
  // Collects the nodes from the given one up to the root, then appends their actions in reverse.
  // For root, 3, 7 the path is {7, 3} and the keys are the prefix, the action of 3, the action of
  // 7.
  auto pathKeys = [&](std::size_t node) {
    std::vector<std::size_t> path;
    for (std::size_t n = node; nodes[n].parent != SIZE_MAX; n = nodes[n].parent) path.push_back(n);
    leveltools::HeldKeys keys = request.prefix;
    for (auto it = path.rbegin(); it != path.rend(); ++it)
      keys.insert(keys.end(), actions[nodes[*it].action].begin(), actions[nodes[*it].action].end());
    return keys;
  };
  // Gives up with the best try's keys and what stopped the search, with how far the best got.
  auto giveUp = [&](const std::string& what) {
    const RunState& s = nodes[best].state;
    std::string why = what + " (" + std::to_string(found.trials) + " trials, " +
                      std::to_string(found.ticks) + " ticks, " + std::to_string(static_cast<int>(elapsed())) +
                      " s): the best took " + std::to_string(search.goalsTaken(s)) + " of " +
                      std::to_string(goalCount) + " goals";
    // The count of goals taken is also the index of the next one; with all taken it would point
    // past the end.
    if (search.goalsTaken(s) < goalCount)
      why += ", " + std::to_string(static_cast<long>(search.distanceToGoal(s))) + " px from " +
             request.goals.goals[search.goalsTaken(s)].name;
    found.keys = pathKeys(best);
    found.why = why + " at frame " + std::to_string(s.frame);
    return finish(found);
  };

  for (;;) {
    // The actions tried from each state of the beam.
    std::vector<std::vector<std::size_t>> tries;
    std::size_t count = 0;
    for (std::size_t b : beam) {
      tries.push_back(search.actionsFrom(nodes[b].state));
      count += tries.back().size();
    }
    // The budget is checked before the round is played, counting each action as long as the first:
    // 200 trials of 30 frames need 6000 ticks.
    if (found.trials + count > request.options.maxExpansions ||
        found.ticks + count * actions.front().size() > request.options.maxTicks) {
      return giveUp("no walkthrough found within the budget");
    }
    if (nodes[beam.front()].state.frame + actions.front().size() > request.options.maxFrames) {
      return giveUp("no walkthrough found within " + std::to_string(request.options.maxFrames) + " frames");
    }
    // Every action from every state; consecutive trials come from different nodes, so that the
    // nodes fork in parallel. Every trial stays as a node until the choice is made.
    std::vector<Trial> trials;
    std::vector<std::pair<std::size_t, std::size_t>> origin;  // (beam node, action) of each trial
    // With tries A: 0, 1, 2 and B: 0, 1 the order is A0, B0, A1, B1, A2.
    for (std::size_t k = 0; k < actions.size(); ++k)
      for (std::size_t i = 0; i < beam.size(); ++i) {
        if (k >= tries[i].size()) continue;
        const std::size_t a = tries[i][k];
        // The action index only rises, so a node's final action is its last trial in the batch, as
        // `last` requires. Restart nodes never get the flag, since they must be able to fork again
        // later.
        trials.push_back({nodes[beam[i]].process, actions[a], true, k + 1 == tries[i].size() && !kept(beam[i])});
        origin.emplace_back(beam[i], a);
      }
    std::vector<std::uint32_t> grown;
    bool expired = false;
    std::vector<RunState> states = tree.run(trials, grown, deadline, expired, request.options.stop);
    found.trials += trials.size();
    found.ticks += trials.size() * actions.front().size();
    // Nodes whose last trial was sent are already gone from the tree, and release() ignores ids it
    // does not know.
    for (std::size_t b : beam)
      if (!kept(b)) tree.release(nodes[b].process);
    auto releaseAll = [&] {
      for (std::uint32_t id : grown) tree.release(id);
    };
    if (expired) {
      releaseAll();
      const bool stopped = request.options.stop && *request.options.stop;
      return giveUp(stopped ? "the search was stopped" : "no walkthrough found within the budget");
    }
    // The first trial that completes the level with every goal taken ends the search.
    for (std::size_t t = 0; t < states.size(); ++t) {
      if (!search.complete(states[t])) continue;
      const auto [b, a] = origin[t];
      leveltools::HeldKeys keys = pathKeys(b);
      const leveltools::HeldKeys& action = actions[a];
      // Only the part of the action played before the level completed is kept. From frame 300 to
      // completion at frame 312, that is 11 keys, and the 0 appended below makes 12. The minimum
      // keeps the slice within the action.
      const std::size_t used = states[t].frame - 1 - nodes[b].state.frame;
      keys.insert(keys.end(), action.begin(),
                  action.begin() + static_cast<std::ptrdiff_t>(std::min(used, action.size())));
      keys.push_back(0);
      releaseAll();
      found.found = true;
      found.keys = std::move(keys);
      found.state = states[t];
      say("the level completed at frame " + std::to_string(states[t].frame));
      return finish(found);
    }
    std::vector<std::size_t> chosen = search.select(states, width);
    std::vector<bool> keep(trials.size(), false);
    std::vector<std::size_t> next;
    for (std::size_t t : chosen) {
      // Without an id there is no process to play on from, so the state cannot join the beam.
      if (grown[t] == 0) continue;
      keep[t] = true;
      nodes.push_back({origin[t].first, origin[t].second, states[t], grown[t]});
      next.push_back(nodes.size() - 1);
    }
    for (std::size_t t = 0; t < trials.size(); ++t)
      if (!keep[t]) tree.release(grown[t]);
    // Every branch died. The beam first doubles from the latest restart; once at its widest, that
    // restart is dropped for the one before. With a base of 8 and a maximum of 32, the widths go
    // 8, 16, 32, then 16 from the earlier restart. The root is never dropped.
    if (next.empty() && (width < widest || restarts.size() > 1)) {
      if (width < widest) {
        width = std::min(widest, width * 2);
      } else {
        tree.release(nodes[restarts.back()].process);
        restarts.pop_back();
        width = std::min(widest, 2 * std::max<std::size_t>(1, request.options.beam));
      }
      stuck = 0;
      // The best is set back as well, or progress from here would be measured against a branch
      // that has died.
      best = restarts.back();
      bestGoals = search.goalsTaken(nodes[best].state);
      say("frame " + std::to_string(nodes[beam.front()].state.frame) +
          ": every branch ended with the hero dead or the level lost, back to frame " +
          std::to_string(nodes[best].state.frame) + " with the beam at " + std::to_string(width));
      beam.assign(1, best);
      continue;
    }
    if (next.empty()) {
      return giveUp("no walkthrough found: every branch ended with the hero dead or the level lost");
    }
    beam = std::move(next);
    // The front of the beam stands for the whole step. A gain of 1 or less does not count as
    // progress, so tiny improvements cannot hold off the widening.
    if (search.score(nodes[beam.front()].state) > search.score(nodes[best].state) + 1) {
      best = beam.front();
      stuck = 0;
    } else if (++stuck >= std::max<std::uint32_t>(1, request.options.patience) && width < widest) {
      width = std::min(widest, width * 2);
      stuck = 0;
      say("frame " + std::to_string(nodes[beam.front()].state.frame) + ": no closer for a while, the beam widens to " +
          std::to_string(width));
    }
    const std::size_t goalsNow = search.goalsTaken(nodes[beam.front()].state);
    if (goalsNow > bestGoals) {
      bestGoals = goalsNow;
      // From now on kept() holds for this node, so the next round neither plays it out nor
      // releases it. Two goals taken in one step add a single restart, and the later goal is the
      // one named.
      restarts.push_back(beam.front());
      width = std::max<std::uint32_t>(1, request.options.beam);
      say("frame " + std::to_string(nodes[beam.front()].state.frame) + ": " + request.goals.goals[goalsNow - 1].name +
          " taken (" + std::to_string(goalsNow) + " of " + std::to_string(goalCount) + ")");
    }
  }
}

}  // namespace walkfinder
