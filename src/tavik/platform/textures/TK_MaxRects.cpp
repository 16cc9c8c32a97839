/*
 * Packs rectangles into one bin by keeping a list of free rectangles, which may overlap one
 * another. insert() has one of five searches pick a position by its own rule, then
 * placeRectangle() cuts that area out of every free rectangle it overlaps and prunes pieces lying
 * inside others. The searches walk the free list through eachPlacement() and leave their scores in
 * members. Space is not given back, so starting over takes a new packer.
 */
#include "tavik/platform/textures/TK_MaxRects.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "runtime/Errors.h"

namespace tavik {
namespace {

runtime::Rectangle rect(int x, int y, int w, int h) {
  return {static_cast<double>(x), static_cast<double>(y), static_cast<double>(w), static_cast<double>(h)};
}

int ix(double v) { return static_cast<int>(v); }

// Offers every free rectangle that holds a width x height piece to `consider(free, w, h)`, in
// list order, upright first and then turned when rotations are allowed.
template <class Consider>
void eachPlacement(const std::vector<runtime::Rectangle>& freeRectangles, bool rotations, int width, int height,
                   Consider&& consider) {
  for (const runtime::Rectangle& f : freeRectangles) {
    if (f.width >= width && f.height >= height) consider(f, width, height);
    // A turned piece is offered with its sides swapped, so the width and height of the result show
    // whether it was turned.
    if (rotations && f.width >= height && f.height >= width) consider(f, height, width);
  }
}

// How far a w x h piece falls short of the free rectangle's sides: the shorter and the longer gap.
struct SideGaps {
  int shortSide;
  int longSide;
};

// A 100 x 50 piece in a 120 x 80 free rectangle leaves gaps of 20 and 30, so shortSide is 20 and
// longSide 30.
SideGaps sideGaps(const runtime::Rectangle& f, int w, int h) {
  int dx = std::abs(ix(f.width) - w), dy = std::abs(ix(f.height) - h);
  return {std::min(dx, dy), std::max(dx, dy)};
}

}  // namespace

TK_MaxRects::TK_MaxRects(int width, int height, bool rotations) {
  if (!count(width) || !count(height)) throw runtime::Error(SIZE_ERROR);
  binWidth = width;
  binHeight = height;
  allowRotations = rotations;
  freeRectangles.push_back(rect(0, 0, width, height));
}

// Tells whether halving n reaches 1 without meeting an odd number: 256 passes, while 12 goes to 6,
// then 3, and is refused.
bool TK_MaxRects::count(int n) {
  while (n >= 2) {
    if (n % 2 != 0) return false;
    n /= 2;
  }
  return true;
}

runtime::Rectangle TK_MaxRects::insert(int width, int height, int method) {
  score1 = score2 = bestShortSideFit = bestLongSideFit = 0;
  runtime::Rectangle node;
  switch (method) {
    case SHORT_SIDE_FIT: node = findRectForBestShortSideFit(width, height); break;
    case LONG_SIDE_FIT: node = findRectForBestLongSideFit(width, height); break;
    case AREA_FIT: node = findRectForBestAreaFit(width, height); break;
    case BOTTOM_LEFT_RULE: node = findRectForBottomLeft(width, height); break;
    case CONTACT_POINT_RULE: node = findRectForContactPoint(width, height); break;
    default: break;
  }
  // A height of 0 means that no free rectangle holds the piece, or that the method is unknown.
  // Nothing is placed then, and the caller has to test for it.
  if (node.height == 0) return node;
  placeRectangle(node);
  return node;
}

// With the free list empty, a later insert() finds no room and returns an empty rectangle.
void TK_MaxRects::destroy() {
  usedRectangles.clear();
  usedRectangles.shrink_to_fit();
  freeRectangles.clear();
  freeRectangles.shrink_to_fit();
}

void TK_MaxRects::placeRectangle(const runtime::Rectangle& node) {
  // Only the rectangles present before this placement are split; their pieces go to the end.
  std::size_t n = freeRectangles.size();
  // The pieces need no check of their own, as they are cut to lie outside the node. Each erase
  // moves the next rectangle into slot i and the appended pieces down by one, hence both
  // decrements; at i = 0 the unsigned index wraps and ++i brings it back to 0.
  for (std::size_t i = 0; i < n; ++i) {
    if (splitFreeNode(freeRectangles[i], node)) {
      freeRectangles.erase(freeRectangles.begin() + static_cast<std::ptrdiff_t>(i));
      --i;
      --n;
    }
  }
  pruneFreeList();
  usedRectangles.push_back(node);
}

// Picks the smallest shorter gap, then the smallest longer one. For a 100 x 50 piece, a 120 x 60
// space (gaps 10 and 20) beats a 256 x 256 one (156 and 206). On a full tie the earlier free
// rectangle stays. Both scores remain INT_MAX if nothing fits.
runtime::Rectangle TK_MaxRects::findRectForBestShortSideFit(int width, int height) {
  runtime::Rectangle best;
  bestShortSideFit = INT_MAX;
  bestLongSideFit = INT_MAX;
  auto consider = [&](const runtime::Rectangle& f, int w, int h) {
    auto [shortSide, longSide] = sideGaps(f, w, h);
    if (shortSide < bestShortSideFit || (shortSide == bestShortSideFit && longSide < bestLongSideFit)) {
      best = rect(ix(f.x), ix(f.y), w, h);
      bestShortSideFit = shortSide;
      bestLongSideFit = longSide;
    }
  };
  eachPlacement(freeRectangles, allowRotations, width, height, consider);
  score1 = bestShortSideFit;
  score2 = bestLongSideFit;
  return best;
}

// The same search with the keys exchanged: the longer gap decides and the shorter one breaks ties,
// so score1 holds the longer gap here.
runtime::Rectangle TK_MaxRects::findRectForBestLongSideFit(int width, int height) {
  runtime::Rectangle best;
  bestShortSideFit = INT_MAX;
  bestLongSideFit = INT_MAX;
  auto consider = [&](const runtime::Rectangle& f, int w, int h) {
    auto [shortSide, longSide] = sideGaps(f, w, h);
    if (longSide < bestLongSideFit || (longSide == bestLongSideFit && shortSide < bestShortSideFit)) {
      best = rect(ix(f.x), ix(f.y), w, h);
      bestShortSideFit = shortSide;
      bestLongSideFit = longSide;
    }
  };
  eachPlacement(freeRectangles, allowRotations, width, height, consider);
  score1 = bestLongSideFit;
  score2 = bestShortSideFit;
  return best;
}

runtime::Rectangle TK_MaxRects::findRectForBestAreaFit(int width, int height) {
  runtime::Rectangle best;
  int bestAreaFit = INT_MAX;
  bestShortSideFit = INT_MAX;
  auto consider = [&](const runtime::Rectangle& f, int w, int h) {
    // The area left over, which turning the piece does not change: 32 x 32 in a 64 x 64 space
    // leaves 4096 - 1024 = 3072. Between equal areas the shorter gap decides.
    int areaFit = ix(f.width) * ix(f.height) - width * height;
    int shortSide = sideGaps(f, w, h).shortSide;
    if (areaFit < bestAreaFit || (areaFit == bestAreaFit && shortSide < bestShortSideFit)) {
      best = rect(ix(f.x), ix(f.y), w, h);
      bestShortSideFit = shortSide;
      bestAreaFit = areaFit;
    }
  };
  eachPlacement(freeRectangles, allowRotations, width, height, consider);
  score1 = bestAreaFit;
  score2 = bestShortSideFit;
  return best;
}

runtime::Rectangle TK_MaxRects::findRectForBottomLeft(int width, int height) {
  runtime::Rectangle best;
  int bestY = INT_MAX, bestX = INT_MAX;
  auto consider = [&](const runtime::Rectangle& f, int w, int h) {
    // Ranks by where the piece would end in y, not where it starts, so with rotations a flatter
    // orientation can win in the same free rectangle. The smaller x breaks ties.
    int top = ix(f.y) + h;
    if (top < bestY || (top == bestY && ix(f.x) < bestX)) {
      best = rect(ix(f.x), ix(f.y), w, h);
      bestY = top;
      bestX = ix(f.x);
    }
  };
  eachPlacement(freeRectangles, allowRotations, width, height, consider);
  score1 = bestY;
  score2 = bestX;
  return best;
}

runtime::Rectangle TK_MaxRects::findRectForContactPoint(int width, int height) {
  runtime::Rectangle best;
  // Starting below 0 lets a position that touches nothing, with a score of 0, still be accepted.
  int bestScore = -1;
  auto consider = [&](const runtime::Rectangle& f, int w, int h) {
    int score = contactPointScoreNode(ix(f.x), ix(f.y), w, h);
    if (score > bestScore) {
      best = rect(ix(f.x), ix(f.y), w, h);
      bestScore = score;
    }
  };
  eachPlacement(freeRectangles, allowRotations, width, height, consider);
  score1 = bestScore;
  return best;
}

// Adds up how much of the piece's outline lies against the bin's edges and placed rectangles. In
// an empty 256 x 256 bin, a 32 x 16 piece at the origin scores 16 for the left edge and 32 for the
// top, 48 in all.
int TK_MaxRects::contactPointScoreNode(int x, int y, int width, int height) const {
  int score = 0;
  if (x == 0 || x + width == binWidth) score += height;
  if (y == 0 || y + height == binHeight) score += width;
  for (const runtime::Rectangle& u : usedRectangles) {
    int ux = ix(u.x), uy = ix(u.y), uw = ix(u.width), uh = ix(u.height);
    if (ux == x + width || ux + uw == x) score += commonIntervalLength(uy, uy + uh, y, y + height);
    if (uy == y + height || uy + uh == y) score += commonIntervalLength(ux, ux + uw, x, x + width);
  }
  return score;
}

// The length two intervals share: 0 to 10 and 6 to 20 give 10 - 6 = 4. Intervals that merely meet
// at an end give 0.
int TK_MaxRects::commonIntervalLength(int i1start, int i1end, int i2start, int i2end) {
  if (i1end < i2start || i2end < i1start) return 0;
  return std::min(i1end, i2end) - std::max(i1start, i2start);
}

bool TK_MaxRects::splitFreeNode(const runtime::Rectangle& freeNode, const runtime::Rectangle& usedNode) {
  const runtime::Rectangle f = freeNode;  // the list may grow below
  const runtime::Rectangle& p = usedNode;
  // Rectangles that only share an edge do not overlap, so the free one is kept whole.
  if (p.x >= f.x + f.width || p.x + p.width <= f.x || p.y >= f.y + f.height || p.y + p.height <= f.y) return false;
  // Each side left over becomes a strip across the full width or height of the free rectangle, so
  // strips overlap at the corners. Placing 100 x 50 at the origin of a 256 x 256 space leaves 256
  // x 206 at (0, 50) and 156 x 256 at (100, 0).
  if (p.y > f.y) freeRectangles.push_back({f.x, f.y, f.width, p.y - f.y});
  if (p.y + p.height < f.y + f.height)
    freeRectangles.push_back({f.x, p.y + p.height, f.width, f.y + f.height - (p.y + p.height)});
  if (p.x > f.x) freeRectangles.push_back({f.x, f.y, p.x - f.x, f.height});
  if (p.x + p.width < f.x + f.width)
    freeRectangles.push_back({p.x + p.width, f.y, f.x + f.width - (p.x + p.width), f.height});
  return true;
}

// Compares each pair once and drops a rectangle that lies inside the other. Of two equal
// rectangles only the first is dropped, so the space stays listed.
void TK_MaxRects::pruneFreeList() {
  for (std::size_t i = 0; i < freeRectangles.size(); ++i) {
    for (std::size_t j = i + 1; j < freeRectangles.size(); ++j) {
      if (isContainedIn(freeRectangles[i], freeRectangles[j])) {
        freeRectangles.erase(freeRectangles.begin() + static_cast<std::ptrdiff_t>(i));
        // Slot i now holds the next rectangle, so the index steps back and the inner loop restarts
        // for it.
        --i;
        break;
      }
      if (isContainedIn(freeRectangles[j], freeRectangles[i])) {
        freeRectangles.erase(freeRectangles.begin() + static_cast<std::ptrdiff_t>(j));
        --j;
      }
    }
  }
}

bool TK_MaxRects::isContainedIn(const runtime::Rectangle& a, const runtime::Rectangle& b) {
  return a.x >= b.x && a.y >= b.y && a.x + a.width <= b.x + b.width && a.y + a.height <= b.y + b.height;
}

}  // namespace tavik
