/*
 * Cuts outlines into convex pieces by way of horizontal slabs. split takes a height at each corner
 * and each crossing of two edges, walks the slabs between neighbouring heights from left to right
 * counting the winding, and keeps the filled stretches as trapezoids. These become rings that
 * carry their neighbours' corners too, so that merge can find shared sides by exact comparison and
 * join pieces greedily. At the end straight points go, and the summed area is checked against that
 * of the outlines; a mismatch gives no pieces.
 */
#include "physics/ConvexSplit.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace physics {

namespace {

using Polygon = ConvexSplit::Polygon;

struct Edge {
  Vec2 p, q;  // q.y != p.y
  double ymin() const { return std::min(p.y, q.y); }
  double ymax() const { return std::max(p.y, q.y); }
  // x where the edge crosses height y; exact at the end points.
  double xAt(double y) const {
    // The stored x comes back unchanged, so two edges that share a corner agree to the last bit;
    // interpolation could round differently, and merge would then miss the shared side.
    if (y == p.y) return p.x;
    if (y == q.y) return q.x;
    return p.x + (y - p.y) * (q.x - p.x) / (q.y - p.y);
  }
};

// Height of the crossing of two edges when they cross inside both, else NaN.
double crossingHeight(const Edge& a, const Edge& b) {
  Vec2 r = a.q - a.p, s = b.q - b.p;
  double den = r.cross(s);
  if (den == 0.0) return NAN;
  Vec2 d = b.p - a.p;
  double t = d.cross(s) / den, u = d.cross(r) / den;
  // Strictly inside both: a touch at an end point needs no new height, since corners are heights
  // already. For (0,0)-(10,10) and (10,0)-(0,10), den is 200 and t is 0.5, so the height is 5.
  if (!(t > 0.0 && t < 1.0 && u > 0.0 && u < 1.0)) return NAN;
  return a.p.y + t * r.y;
}

struct Trapezoid {
  std::size_t slab;
  double top0, top1, bottom0, bottom1;  // x of the left and right ends of the top and bottom sides
};

double cross3(Vec2 a, Vec2 b, Vec2 c) { return (b - a).cross(c - b); }

// Drops repeated points and spikes (a, b, a) until none is left.
void tidy(Polygon& ring) {
  bool changed = true;
  while (changed && ring.size() >= 3) {
    changed = false;
    for (std::size_t i = 0; i < ring.size() && ring.size() >= 3; ++i) {
      std::size_t n = ring.size(), j = (i + 1) % n, k = (i + 2) % n;
      if (ring[i] == ring[j]) {
        ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(j));
        changed = true;
      } else if (ring[i] == ring[k]) {
        // i -> j -> i: take out j and the repeated i
        std::size_t hi = std::max(j, k), lo = std::min(j, k);
        // The higher index goes first so that the lower one stays valid; at i = 2 in a ring of
        // four, j is 3 and k is 0.
        ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(hi));
        ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(lo));
        changed = true;
      }
    }
  }
}

bool convex(const Polygon& ring) {
  std::size_t n = ring.size();
  if (n < 3) return false;
  for (std::size_t i = 0; i < n; ++i) {
    Vec2 a = ring[i], b = ring[(i + 1) % n], c = ring[(i + 2) % n];
    Vec2 u = b - a, v = c - b;
    double x = u.cross(v);
    // Scaled by both lengths, the limit is on the sine of the turn, so it means the same for short
    // and long sides.
    double tol = 1e-12 * u.length() * v.length();
    if (x < -tol) return false;
    if (x <= tol && u.dot(v) < 0.0) return false;  // turns straight back
  }
  return true;
}

void dropStraightPoints(Polygon& ring) {
  // i stays put after an erase, so the next point is tested against its new neighbours.
  for (std::size_t i = 0; ring.size() > 3 && i < ring.size();) {
    std::size_t n = ring.size();
    Vec2 a = ring[(i + n - 1) % n], b = ring[i], c = ring[(i + 1) % n];
    double tol = 1e-12 * (b - a).length() * (c - b).length();
    if (std::abs(cross3(a, b, c)) <= tol)
      ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
    else
      ++i;
  }
}

using EdgeKey = std::tuple<double, double, double, double>;
EdgeKey key(Vec2 a, Vec2 b) { return {a.x, a.y, b.x, b.y}; }

// Joins pieces that share a whole side while the union stays convex.
void merge(std::vector<Polygon>& pieces) {
  std::vector<bool> alive(pieces.size(), true);
  // Maps each directed side to its piece. Pieces run the same way round, so a neighbour holds the
  // shared side with its ends swapped.
  std::map<EdgeKey, std::size_t> owner;
  auto enter = [&](std::size_t id) {
    const Polygon& r = pieces[id];
    for (std::size_t k = 0; k < r.size(); ++k) owner[key(r[k], r[(k + 1) % r.size()])] = id;
  };
  auto leave = [&](std::size_t id) {
    const Polygon& r = pieces[id];
    for (std::size_t k = 0; k < r.size(); ++k) {
      auto it = owner.find(key(r[k], r[(k + 1) % r.size()]));
      if (it != owner.end() && it->second == id) owner.erase(it);
    }
  };
  for (std::size_t id = 0; id < pieces.size(); ++id) enter(id);
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    bool merged = true;
    while (merged && alive[i]) {
      merged = false;
      const Polygon& p = pieces[i];
      for (std::size_t k = 0; k < p.size() && !merged; ++k) {
        Vec2 u = p[k], v = p[(k + 1) % p.size()];
        auto it = owner.find(key(v, u));
        if (it == owner.end() || it->second == i || !alive[it->second]) continue;
        std::size_t j = it->second;
        const Polygon& q = pieces[j];
        std::size_t m = 0;
        while (!(q[m] == v && q[(m + 1) % q.size()] == u)) ++m;
        Polygon joined;
        for (std::size_t t = 0; t < p.size(); ++t) joined.push_back(p[(k + 1 + t) % p.size()]);  // v .. u
        for (std::size_t t = 2; t < q.size(); ++t) joined.push_back(q[(m + t) % q.size()]);      // after u .. before v
        // Two quads give 4 + 4 - 2 = 6 points. Where the pieces share a further side next to this
        // one, the joined ring walks out and back along it, which tidy removes.
        tidy(joined);
        if (!convex(joined)) continue;
        // Both pieces leave the map while their rings are still intact, since leave reads the
        // sides from them.
        leave(i);
        leave(j);
        alive[j] = false;
        pieces[i] = std::move(joined);
        enter(i);
        merged = true;
      }
    }
  }
  std::vector<Polygon> out;
  for (std::size_t i = 0; i < pieces.size(); ++i)
    if (alive[i]) out.push_back(std::move(pieces[i]));
  pieces = std::move(out);
}

}  // namespace

// Shoelace sum: the square (0,0), (10,0), (10,10), (0,10) gives 0 + 100 + 100 + 0, half of which
// is 100; an empty ring gives 0.
double ConvexSplit::signedArea(std::span<const Vec2> ring) {
  double sum = 0.0;
  for (std::size_t i = 0, n = ring.size(); i < n; ++i) sum += ring[i].cross(ring[(i + 1) % n]);
  return sum / 2;
}

ConvexSplit::Result ConvexSplit::split(std::span<const Vec2> outline) {
  Polygon one(outline.begin(), outline.end());
  return split(std::span<const Polygon>(&one, 1));
}

ConvexSplit::Result ConvexSplit::split(std::span<const Polygon> outlines) {
  Result fail;
  std::vector<Edge> edges;
  std::vector<double> ys;
  double expected = 0.0;
  for (const Polygon& ring : outlines) {
    for (Vec2 v : ring)
      if (!std::isfinite(v.x) || !std::isfinite(v.y)) return fail;
    expected += signedArea(ring);
    for (std::size_t i = 0, n = ring.size(); i < n; ++i) {
      Vec2 p = ring[i], q = ring[(i + 1) % n];
      ys.push_back(p.y);
      if (p.y != q.y) edges.push_back({p, q});
    }
  }
  expected = std::abs(expected);
  if (!(expected > 0.0)) return fail;

  // Heights where edges cross (only for outlines that cross themselves) also bound slabs.
  std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.ymin() < b.ymin(); });
  // The edges are sorted by ymin, so the inner loop can stop at the first one that starts at or
  // past the end of edge i.
  for (std::size_t i = 0; i < edges.size(); ++i)
    for (std::size_t j = i + 1; j < edges.size() && edges[j].ymin() < edges[i].ymax(); ++j) {
      double y = crossingHeight(edges[i], edges[j]);
      if (!std::isnan(y)) ys.push_back(y);
    }
  std::sort(ys.begin(), ys.end());
  ys.erase(std::unique(ys.begin(), ys.end()), ys.end());

  // Slabs between consecutive heights: inside each, edges keep their left-to-right order, and
  // the stretches of nonzero winding between them are trapezoids.
  struct Crossing {
    double x0, x1, mid;
    int dir;
  };
  std::vector<Trapezoid> traps;
  std::vector<Crossing> row;
  // Skips finished edges at the front only; a long edge holds it back, and finished ones behind
  // that edge are dropped by the ymax test below.
  std::size_t first = 0;
  for (std::size_t s = 0; s + 1 < ys.size(); ++s) {
    double y0 = ys[s], y1 = ys[s + 1];
    row.clear();
    while (first < edges.size() && edges[first].ymax() <= y0) ++first;
    for (std::size_t i = first; i < edges.size() && edges[i].ymin() <= y0; ++i) {
      const Edge& e = edges[i];
      if (e.ymax() < y1) continue;
      double x0 = e.xAt(y0), x1 = e.xAt(y1);
      row.push_back({x0, x1, (x0 + x1) / 2, e.q.y > e.p.y ? 1 : -1});
    }
    std::sort(row.begin(), row.end(), [](const Crossing& a, const Crossing& b) {
      return std::tie(a.mid, a.x0, a.x1) < std::tie(b.mid, b.x0, b.x1);
    });
    int winding = 0;
    for (std::size_t i = 0; i + 1 < row.size(); ++i) {
      winding += row[i].dir;
      // In a clockwise square from x 0 to 10 with a hole from 4 to 6 the count runs -1, 0, -1, 0,
      // so 0..4 and 6..10 are kept. Edges lying on each other, as in a slit, enclose no width and
      // are passed over.
      if (winding == 0 || !(row[i + 1].mid > row[i].mid)) continue;
      traps.push_back({s, row[i].x0, std::max(row[i].x0, row[i + 1].x0), row[i].x1, std::max(row[i].x1, row[i + 1].x1)});
    }
  }

  // Corners on each height, so that pieces above and below a height share whole sides.
  std::vector<std::vector<double>> cornersAt(ys.size());
  // If a trapezoid spanning 0..10 rests on two spanning 0..4 and 6..10, its bottom is cut at 4 and
  // 6, and each lower piece then finds a side equal to its own top.
  for (const Trapezoid& t : traps) {
    cornersAt[t.slab].insert(cornersAt[t.slab].end(), {t.top0, t.top1});
    cornersAt[t.slab + 1].insert(cornersAt[t.slab + 1].end(), {t.bottom0, t.bottom1});
  }
  for (auto& xs : cornersAt) {
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
  }
  std::vector<Polygon> pieces;
  for (const Trapezoid& t : traps) {
    double y0 = ys[t.slab], y1 = ys[t.slab + 1];
    Polygon ring;
    const auto& top = cornersAt[t.slab];
    for (auto it = std::lower_bound(top.begin(), top.end(), t.top0); it != top.end() && *it <= t.top1; ++it)
      ring.push_back({*it, y0});
    const auto& bottom = cornersAt[t.slab + 1];
    auto lo = std::lower_bound(bottom.begin(), bottom.end(), t.bottom0);
    auto hi = std::upper_bound(bottom.begin(), bottom.end(), t.bottom1);
    for (auto it = hi; it != lo;) ring.push_back({*--it, y1});
    tidy(ring);
    if (ring.size() >= 3) pieces.push_back(std::move(ring));
  }

  merge(pieces);
  double total = 0.0;
  for (Polygon& p : pieces) {
    // Only after merge, which needs the extra corners to match sides.
    dropStraightPoints(p);
    double a = signedArea(p);
    if (!(a > 0.0) || !convex(p)) return fail;
    total += a;
  }
  // expected counts an area once per winding, total counts it once. Two 10 by 10 squares running
  // the same way and overlapping by half give 200 against 150, so the split fails.
  if (!(std::abs(total - expected) <= 1e-9 * expected + 1e-9)) return fail;
  return {true, std::move(pieces)};
}

std::vector<ConvexSplit::Polygon> ConvexSplit::splitOr(std::span<const Vec2> outline, std::vector<Polygon> fallback) {
  Result r = split(outline);
  return r.ok ? std::move(r.pieces) : std::move(fallback);
}

}  // namespace physics
