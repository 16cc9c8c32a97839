#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "runtime/Matrix.h"
#include "runtime/Point.h"
#include "runtime/Rectangle.h"
#include "tavik/platform/math/TK_Line.h"

namespace tavik {

// Numeric and 2D geometry helpers in screen coordinates (y down: a positive angle turns clockwise
// on screen); angles in degrees unless the name says radians. Functions that give a point,
// rectangle or line return a new value; the rotate and rect helpers change their argument.
class TK_Math {
 public:
  using Point = runtime::Point;
  using Rectangle = runtime::Rectangle;
  using Points = std::vector<Point>;

  // While on, random() gives the middle of its range (deterministic replays). Never switched off.
  static bool pseudoRandom;

  // Comparisons and ranges (a NaN passes both clamps unchanged).
  static bool isEqualInt(double valueA, double valueB, double delta);
  static bool inEqualFloat(double valueA, double valueB, double delta);
  static double cropToRange(double value, double min, double max);
  static double valueInRange(double value, double minValue, double maxValue);
  static bool logicalXOR(bool a, bool b) { return a != b; }

  // One step toward endPos: of size |speed|, never past it.
  static double linearMove(double initPos, double endPos, double speed, bool round = false);
  // One step of k × (endPos − initPos), at least 0.001 in size; with `round`, rounded up when
  // moving up and down otherwise. Equal positions give endPos.
  static double smoothMove(double initPos, double endPos, double k = 0.1, bool round = false);

  static double random(double min, double max, bool round = false);
  // The random numbers start again from their fixed seed (tests that compare two runs).
  static void restartRandom();
  static bool randomBoolean();
  static std::int32_t randomNegative();

  // "m:ss" of a count of seconds; whole hours are dropped.
  static std::string getTimeString(double timeInSeconds);
  // `value` written with `index` decimals (0..20, halves away from zero) and read back.
  static double roundTo(double value, int index);

  static double radiansToDegree(double value);
  static double degreeToRadians(double value);
  // cos(ms since start × speed / 1000) × amplitude: a wall-clock wave of `speed` rad/s.
  static double getCosinusAmplitude(double speed, double amplitude);
  static void rotatePointToDegree(Point& point, double angle);
  // Turns the point by −angle (the opposite sense to rotatePointToDegree).
  static void rotatePointToRadians(Point& point, double angle);
  static void rotateAroundPoint(runtime::Matrix& matrix, double x, double y, double angle);
  // The direction from A to B in [−180, 180); equal points give NaN.
  static double getTwoPointsAngle(const Point& a, const Point& b);
  // The angle at B between the rays to A and C, 0..180; a side of zero length gives NaN.
  static double getAngle(const Point& a, const Point& b, const Point& c);
  // The point 100 from B toward A.
  static Point getMinPoint(const Point& a, const Point& b);
  // A point on the bisector of the angle at B, on the side away from its opening.
  static Point getBisectrix(const Point& a, const Point& b, const Point& c);

  static double sideLength(const Point& a, const Point& b);
  static double quadLength(const Point& a, const Point& b);
  // Cross product of A→B and B→C times orient: positive for a clockwise turn at B with orient 1.
  static double vectorMul(const Point& a, const Point& b, const Point& c, double orient);
  // Dot product of B→A and B→C.
  static double scalMul(const Point& a, const Point& b, const Point& c);
  static Point centerOfSegment(const Point& p1, const Point& p2);
  static Point triangleCenter(const Point& a, const Point& b, const Point& c);
  static double triangleArea(const Point& a, const Point& b, const Point& c);

  static TK_Line getLine(const Point& p1, const Point& p2);
  static bool isParallelLines(const TK_Line& lineA, const TK_Line& lineB);
  static bool isEqualLines(const TK_Line& lineA, const TK_Line& lineB);
  // None for parallel (and equal) lines.
  static std::optional<Point> crossLines(const TK_Line& lineA, const TK_Line& lineB);
  static bool pointInSegment(const Point& a, const Point& b, const Point& point);
  // Segments that meet at an end point or overlap along one line cross.
  static bool segmentCross(const Point& a, const Point& b, const Point& c, const Point& d);
  static Rectangle getSegmentRect(const Point& a, const Point& b);

  // x and y rounded down, width and height rounded up.
  static Rectangle& roundRect(Rectangle& rect);
  // Each side moves out by x horizontally and y vertically.
  static Rectangle& resizeRect(Rectangle& rect, double x, double y);
  // Rectangles that touch along an edge or at a corner cross.
  static bool rectCross(const Rectangle& rect1, const Rectangle& rect2);
  static double rectCrossingArea(const Rectangle& rectA, const Rectangle& rectB);
  static bool pointInRect(const Point& t, const Point& p1, const Point& p2);
  // An empty list gives an empty rectangle at (0, 0).
  static Rectangle getPolyRect(const Points& pts);

  // Some point of `pts` (other than the vertex objects a, b, c themselves) lies in the triangle,
  // with an area tolerance of 5 px².
  static bool ptsInTriangle(const Point& a, const Point& b, const Point& c, const Points& pts);
  // Inside by an upward ray; points on the upper boundary count as outside, on the lower or a
  // vertical boundary as inside.
  static bool pointInPoly(const Point& p1, const Points& pts);
  // No two edges that share no vertex cross.
  static bool polyIsCorrect(const Points& points);
  // The area of a convex polygon.
  static double getPolyArea(const Points& pts);
  // The average of the points; an empty list gives NaN coordinates.
  static Point getPolyCenter(const Points& pts);
};

}  // namespace tavik
