/*
 * Builds a table of path lengths from one target point to the cells of a grid over the map, then
 * tells how far a given point is from that target. The constructor does the costly work once: it
 * tests each cell against the terrain and spreads distances outwards from the target. distance()
 * only reads the finished table, and falls back on a penalised straight line where no path is
 * recorded nearby.
 */
#include "levels/finder/NavigationField.h"

#include <cmath>
#include <functional>
#include <queue>
#include <utility>

#include "levels/LevelVocabulary.h"

namespace walkfinder {

NavigationField::NavigationField(const leveltools::LevelTerrain& terrain, std::uint32_t cols, std::uint32_t rows,
                                 double tx, double ty)
    : tx_(tx), ty_(ty) {
  w_ = static_cast<std::int32_t>(std::ceil(cols * leveltools::ROOM_WIDTH / STEP));
  h_ = static_cast<std::int32_t>(std::ceil(rows * leveltools::ROOM_HEIGHT / STEP));
  const std::size_t n = static_cast<std::size_t>(w_) * static_cast<std::size_t>(h_);
  std::vector<bool> open(n);
  for (std::int32_t j = 0; j < h_; ++j)
    for (std::int32_t i = 0; i < w_; ++i)
      open[static_cast<std::size_t>(j) * w_ + i] = !terrain.circleInSolid((i + 0.5) * STEP, (j + 0.5) * STEP, CLEARANCE);
  // -1 marks closed and unreached cells alike; while the spread below runs, it also means a cell
  // is not settled yet.
  dist_.assign(n, -1.f);
  // Dijkstra from the open cells around the target, each starting at its straight distance.
  using Item = std::pair<float, std::size_t>;
  std::priority_queue<Item, std::vector<Item>, std::greater<>> queue;
  const std::int32_t ci = static_cast<std::int32_t>(std::floor(tx / STEP)), cj = static_cast<std::int32_t>(std::floor(ty / STEP));
  // The target's own cell may be closed, so a block of 7 x 7 cells is seeded. If none is open, the
  // queue stays empty and every distance gets the penalty.
  for (std::int32_t j = cj - 3; j <= cj + 3; ++j)
    for (std::int32_t i = ci - 3; i <= ci + 3; ++i) {
      if (i < 0 || j < 0 || i >= w_ || j >= h_) continue;
      const std::size_t c = static_cast<std::size_t>(j) * w_ + i;
      if (!open[c]) continue;
      queue.push({static_cast<float>(std::hypot((i + 0.5) * STEP - tx, (j + 0.5) * STEP - ty)), c});
    }
  const float diagonal = static_cast<float>(STEP * std::sqrt(2.0));
  while (!queue.empty()) {
    auto [d, c] = queue.top();
    queue.pop();
    // A cell may be queued by several neighbours. The shortest entry comes out first and settles
    // it; the longer ones are dropped here.
    if (dist_[c] >= 0) continue;
    dist_[c] = d;
    const std::int32_t i = static_cast<std::int32_t>(c % w_), j = static_cast<std::int32_t>(c / w_);
    for (std::int32_t dj = -1; dj <= 1; ++dj)
      for (std::int32_t di = -1; di <= 1; ++di) {
        const std::int32_t ni = i + di, nj = j + dj;
        if ((di == 0 && dj == 0) || ni < 0 || nj < 0 || ni >= w_ || nj >= h_) continue;
        const std::size_t nc = static_cast<std::size_t>(nj) * w_ + ni;
        if (!open[nc] || dist_[nc] >= 0) continue;
        queue.push({d + (di != 0 && dj != 0 ? diagonal : static_cast<float>(STEP)), nc});
      }
  }
}

double NavigationField::distance(double x, double y) const {
  const double straight = std::hypot(x - tx_, y - ty_);
  const std::int32_t ci = static_cast<std::int32_t>(std::floor(x / STEP)), cj = static_cast<std::int32_t>(std::floor(y / STEP));
  double best = -1;
  // Squares of 1, 9, 25 and 49 cells are tried in turn. The first one holding a reached cell is
  // scanned to its end, so the shortest way through it wins.
  for (std::int32_t r = 0; r <= 3 && best < 0; ++r)
    for (std::int32_t j = cj - r; j <= cj + r; ++j)
      for (std::int32_t i = ci - r; i <= ci + r; ++i) {
        if (i < 0 || j < 0 || i >= w_ || j >= h_) continue;
        const float d = dist_[static_cast<std::size_t>(j) * w_ + i];
        if (d < 0) continue;
        const double via = d + std::hypot((i + 0.5) * STEP - x, (j + 0.5) * STEP - y);
        if (best < 0 || via < best) best = via;
      }
  // A path cannot be shorter than the straight line; the maximum evens out float rounding.
  return best < 0 ? straight + UNREACHABLE : std::max(best, straight);
}

}  // namespace walkfinder
