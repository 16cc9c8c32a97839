/*
 * Holds a fixed table of macro actions and decides, round after round, which played states are
 * carried on. progressOf turns a state's taken bits into goals done and objects due next, and the
 * navigation fields turn those objects into a distance; both feed the score that select ranks by.
 * select also stores the coarse places of its picks in visited_, so its result depends on earlier
 * calls.
 */
#include "levels/finder/BeamSearch.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>

namespace walkfinder {
namespace {

constexpr double GOAL_WORTH = 1e6;
constexpr double HEALTH_WORTH = 400;                // per heart lost
constexpr double FINE_CELL = 16, COARSE_CELL = 40;  // px
constexpr double SPEED_STEP = 80;                   // px/s

// Floor keeps cells equally wide on both sides of zero: with a step of 16, -5 falls in cell -1 and
// 5 in cell 0, where truncation would put both in 0.
std::int32_t bucket(double v, double step) { return static_cast<std::int32_t>(std::floor(v / step)); }

}  // namespace

// goals is kept by reference, so the GoalSet must outlive the search.
BeamSearch::BeamSearch(const GoalSet& goals, std::vector<NavigationField> fields, const SearchOptions& options)
    : goals_(goals), fields_(std::move(fields)), options_(options) {
  // With at least two frames, n / 2 differs from 0 and the two jumps stay distinct. A segment of
  // 10 puts them at frames 0 and 5: three actions per direction, nine in all.
  const std::uint32_t n = std::max<std::uint32_t>(2, options.segment);
  for (std::uint8_t side : {leveltools::HOLD_RIGHT, leveltools::HOLD_LEFT, std::uint8_t{0}}) {
    leveltools::HeldKeys roll(n, side);
    actions_.push_back(roll);
    jumpAt_.push_back(UINT32_MAX);
    for (std::uint32_t at : {0u, n / 2}) {
      leveltools::HeldKeys jump = roll;
      jump[at] = static_cast<std::uint8_t>(jump[at] | leveltools::HOLD_UP);
      actions_.push_back(jump);
      jumpAt_.push_back(at);
    }
  }
}

// With jumps at 0 and 5, a jumpWait of 4 keeps just the later jump and 7 drops both. The plain
// rolls pass whatever the wait.
std::vector<std::size_t> BeamSearch::actionsFrom(const RunState& s) const {
  std::vector<std::size_t> out;
  // The jump timer counts down once a tick; a tick to spare for the order of the updates.
  for (std::size_t a = 0; a < actions_.size(); ++a)
    if (jumpAt_[a] == UINT32_MAX || std::uint32_t{s.jumpWait} <= jumpAt_[a] + 1) out.push_back(a);
  return out;
}

std::size_t BeamSearch::goalsTaken(const RunState& s) const { return progressOf(goals_, s.taken).done; }

bool BeamSearch::complete(const RunState& s) const {
  return s.status == RunState::Completed && goalsTaken(s) == goals_.goals.size();
}

double BeamSearch::distanceToGoal(const RunState& s) const {
  GoalProgress p = progressOf(goals_, s.taken);
  double best = p.next.empty() ? 0 : NavigationField::UNREACHABLE * 10;
  for (std::size_t o : p.next) best = std::min(best, fields_[o].distance(s.x, s.y));
  return best;
}

// Two goals, 500 left to go and 2 hearts give 2000000 - 500 - 400 = 1999100.
double BeamSearch::score(const RunState& s) const {
  return static_cast<double>(goalsTaken(s)) * GOAL_WORTH - distanceToGoal(s) - (3.0 - s.health) * HEALTH_WORTH;
}

BeamSearch::Place BeamSearch::coarsePlace(const RunState& s) const {
  return {goalsTaken(s), s.taken, bucket(s.x, COARSE_CELL), bucket(s.y, COARSE_CELL)};
}

std::vector<std::size_t> BeamSearch::select(const std::vector<RunState>& states, std::size_t width) {
  // One state per fine place and speed: the best.
  std::map<std::tuple<std::uint64_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::uint8_t>, std::size_t>
      unique;
  std::vector<double> scores(states.size());
  for (std::size_t i = 0; i < states.size(); ++i) {
    const RunState& s = states[i];
    if (s.status != RunState::Playing) continue;
    scores[i] = score(s);
    auto key = std::make_tuple(s.taken, bucket(s.x, FINE_CELL), bucket(s.y, FINE_CELL), bucket(s.vx, SPEED_STEP),
                               bucket(s.vy, SPEED_STEP), s.onGround);
    auto [it, added] = unique.emplace(key, i);
    if (!added && scores[i] > scores[it->second]) it->second = i;
  }
  std::vector<std::size_t> order;
  for (auto& [key, i] : unique) order.push_back(i);
  std::sort(order.begin(), order.end(),
            [&](std::size_t a, std::size_t b) { return scores[a] != scores[b] ? scores[a] > scores[b] : a < b; });
  const std::size_t beam = std::max<std::size_t>(1, width);
  std::vector<std::size_t> chosen;
  std::vector<bool> taken(order.size(), false);
  auto take = [&](std::size_t k) {
    taken[k] = true;
    chosen.push_back(order[k]);
  };
  // The first half, rounded up, goes by score alone: 3 of a beam of 6, and the whole of a beam of
  // 1.
  for (std::size_t k = 0; k < order.size() && chosen.size() < (beam + 1) / 2; ++k) take(k);
  std::set<Place> fresh;
  for (std::size_t k = 0; k < order.size() && chosen.size() < beam; ++k) {
    if (taken[k]) continue;
    Place p = coarsePlace(states[order[k]]);
    if (visited_.count(p) || fresh.count(p)) continue;
    fresh.insert(p);
    take(k);
  }
  // Room left when too few states stand on new ground goes to the best of the rest.
  for (std::size_t k = 0; k < order.size() && chosen.size() < beam; ++k)
    if (!taken[k]) take(k);
  // Written once the picks are final, so states passed over do not mark their places as visited.
  for (std::size_t i : chosen) visited_.insert(coarsePlace(states[i]));
  std::sort(chosen.begin(), chosen.end(),
            [&](std::size_t a, std::size_t b) { return scores[a] != scores[b] ? scores[a] > scores[b] : a < b; });
  return chosen;
}

}  // namespace walkfinder
