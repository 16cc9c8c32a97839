#pragma once
#include <vector>

#include "runtime/Rectangle.h"

namespace tavik {

// Places rectangles one at a time into a bin of fixed size by the maximal-rectangles method:
// the free space is kept as the list of maximal free rectangles (which may overlap), a new
// rectangle goes to the top-left corner of the free rectangle its rule scores best, every free
// rectangle it overlaps is split and contained free rectangles are pruned. All values are whole
// px, y down from the bin's top edge. Turning by 90 degrees only with `rotations`.
class TK_MaxRects {
 public:
  static constexpr int SHORT_SIDE_FIT = 0;
  static constexpr int LONG_SIDE_FIT = 1;
  static constexpr int AREA_FIT = 2;
  static constexpr int BOTTOM_LEFT_RULE = 3;
  static constexpr int CONTACT_POINT_RULE = 4;

  static constexpr const char* SIZE_ERROR = "Must be 2,4,8,16,32,...512,1024,...";

  // Each side must be a power of two (sides below 2 pass as they stand); otherwise
  // runtime::Error SIZE_ERROR.
  TK_MaxRects(int width, int height, bool rotations = false);

  // The placed rectangle (its size exchanged when it was turned), or a rectangle of zero size
  // when it fits nowhere or `method` is not one of the five rules; then nothing changes.
  runtime::Rectangle insert(int width, int height, int method);
  // Drops both lists; the packer is not used afterwards.
  void destroy();

  int binWidth = 0;
  int binHeight = 0;
  bool allowRotations = false;
  // In the order of placing.
  std::vector<runtime::Rectangle> usedRectangles;
  // In list order, which decides ties.
  std::vector<runtime::Rectangle> freeRectangles;

 private:
  runtime::Rectangle findRectForBestShortSideFit(int width, int height);
  runtime::Rectangle findRectForBestLongSideFit(int width, int height);
  runtime::Rectangle findRectForBestAreaFit(int width, int height);
  runtime::Rectangle findRectForBottomLeft(int width, int height);
  runtime::Rectangle findRectForContactPoint(int width, int height);
  int contactPointScoreNode(int x, int y, int width, int height) const;
  static int commonIntervalLength(int i1start, int i1end, int i2start, int i2end);
  void placeRectangle(const runtime::Rectangle& node);
  bool splitFreeNode(const runtime::Rectangle& freeNode, const runtime::Rectangle& usedNode);
  void pruneFreeList();
  static bool isContainedIn(const runtime::Rectangle& a, const runtime::Rectangle& b);
  static bool count(int n);

  // Working values of the current search.
  int score1 = 0;
  int score2 = 0;
  int bestShortSideFit = 0;
  int bestLongSideFit = 0;
};

}  // namespace tavik
