/*
 * Helpers for numbers, random draws, angles, lines, rectangles and polygons. The larger tests are
 * built from the smaller ones: the segment tests use getLine, pointInRect and vectorMul, and the
 * polygon tests use the segment and triangle functions. The random engine and the pseudoRandom
 * flag are shared by the whole process and are put back by the registered reset. Points,
 * rectangles and matrices taken by non-const reference are changed in place.
 */
#include "tavik/platform/math/TK_Math.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>

#include "runtime/Clock.h"
#include "runtime/Numbers.h"
#include "runtime/ProcessState.h"

namespace tavik {
namespace {

constexpr double RADIANS_TO_DEGREE_PI = 57.29577951308232;
constexpr double DEGREE_TO_RADIANS_PI = 0.017453292519943295;
// The shortest step smoothMove takes, so that a shrinking gap still gets closed.
constexpr double MIN_VALUE = 0.001;
constexpr double EPS = 1e-10;
constexpr double kPi = 3.141592653589793;

using Point = runtime::Point;

// A fixed seed: the same run draws the same numbers on every machine and build.
constexpr std::uint64_t kSeed = 0x5EED0F7A11C0FFEEull;

std::mt19937_64& engine() {
  static auto* e = new std::mt19937_64(kSeed);
  return *e;
}

double uniform() { return std::uniform_real_distribution<double>(0, 1)(engine()); }

// Halves go up, also below zero: 2.5 gives 3 and -2.5 gives -2.
double roundHalfUp(double v) { return std::floor(v + 0.5); }

bool near(double a, double b) { return std::fabs(a - b) <= EPS; }

}  // namespace

bool TK_Math::pseudoRandom = false;

namespace {
[[maybe_unused]] const bool resetRegistered =
    runtime::ProcessState::addReset(runtime::ProcessState::Layer::Engine, [] {
      TK_Math::pseudoRandom = false;
      TK_Math::restartRandom();
    });
}  // namespace

void TK_Math::restartRandom() { engine().seed(kSeed); }

bool TK_Math::isEqualInt(double valueA, double valueB, double delta) {
  return inEqualFloat(runtime::toInt32(valueA), runtime::toInt32(valueB), delta);
}

// Both ends are included, so a delta of 0 asks for exact equality.
bool TK_Math::inEqualFloat(double a, double b, double delta) { return a + delta >= b && a - delta <= b; }

// The upper bound is tested first and returns at once. With the bounds swapped (value 5, min 10,
// max 0) this gives 0, while valueInRange goes on to the lower bound and gives 10.
double TK_Math::cropToRange(double value, double min, double max) {
  if (value > max) return max;
  if (value < min) return min;
  return value;
}

double TK_Math::valueInRange(double value, double minValue, double maxValue) {
  if (value > maxValue) value = maxValue;
  if (value < minValue) value = minValue;
  return value;
}

double TK_Math::linearMove(double initPos, double endPos, double speed, bool) {
  // The direction comes from the two positions, so the sign of speed is dropped. The end is never
  // passed: from 8 to 10 at speed 5 gives 10.
  speed = std::fabs(speed);
  if (initPos < endPos) return initPos + speed < endPos ? initPos + speed : endPos;
  return initPos - speed > endPos ? initPos - speed : endPos;
}

double TK_Math::smoothMove(double initPos, double endPos, double k, bool round) {
  if (initPos == endPos) return endPos;
  double step = k * (endPos - initPos);
  if (step > 0 && step < MIN_VALUE) step = MIN_VALUE;
  if (step <= 0 && step > -MIN_VALUE) step = -MIN_VALUE;
  double value = initPos + step;
  // Rounding goes in the direction of travel, so a whole-number position cannot get stuck: from 9
  // to 10 with k 0.25, 9.25 becomes 10.
  if (round) value = initPos < endPos ? std::ceil(value) : std::floor(value);
  return value;
}

double TK_Math::random(double min, double max, bool round) {
  // With pseudoRandom set, the middle of the range is returned and nothing is drawn from the
  // engine: 0 to 9 gives 4.5, rounded 5. Otherwise, rounding gives the two end values half the
  // chance of the others: for 0 to 3, 0 comes only from draws below 0.5.
  double value = pseudoRandom ? min + (max - min) / 2 : uniform() * (max - min) + min;
  return round ? roundHalfUp(value) : value;
}

// Draws from the engine whatever pseudoRandom says, as randomNegative does.
bool TK_Math::randomBoolean() { return uniform() >= 0.5; }

std::int32_t TK_Math::randomNegative() { return uniform() >= 0.5 ? -1 : 1; }

std::string TK_Math::getTimeString(double timeInSeconds) {
  std::int32_t seconds = runtime::toInt32(timeInSeconds);
  // Minutes wrap at the hour and hours are not shown: 3725 seconds gives "2:05".
  std::int32_t minutes = runtime::toInt32(std::fmod(seconds / 60.0, 60));
  std::int32_t rest = seconds % 60;
  std::string text = std::to_string(minutes);
  text += rest < 10 ? ":0" : ":";
  text += std::to_string(rest);
  return text;
}

double TK_Math::roundTo(double value, int index) {
  if (!std::isfinite(value) || std::fabs(value) >= 1e21) return value;
  index = std::clamp(index, 0, 20);
  // Exact enough decimal digits of |value|, then halves rounded away from zero at `index`.
  char digits[160];
  // Below 1e21 there are at most 21 digits before the dot, so with 60 decimals the text fits the
  // buffer, and the digit tested after at most 20 places exists. Rounding follows the stored
  // binary value: 1.005 is held slightly below that, so two places give 1.
  std::snprintf(digits, sizeof digits, "%.60f", std::fabs(value));
  std::string text(digits);
  std::size_t dot = text.find('.');
  std::size_t cut = dot + 1 + static_cast<std::size_t>(index);
  bool up = text[cut] >= '5';
  text.resize(cut);
  // Carries the round-up leftwards past the dot. For 9.996 at two places, "9.99" turns into "0.00"
  // with the carry still set, and the 1 put in front makes "10.00".
  for (std::size_t i = cut; up && i-- > 0;) {
    if (text[i] == '.') continue;
    if (text[i] == '9') {
      text[i] = '0';
    } else {
      ++text[i];
      up = false;
    }
  }
  if (up) text.insert(text.begin(), '1');
  const std::string& kept = text;
  double result = std::strtod(kept.c_str(), nullptr);
  return value < 0 ? -result : result;
}

double TK_Math::radiansToDegree(double value) { return value * RADIANS_TO_DEGREE_PI; }

double TK_Math::degreeToRadians(double value) { return value * DEGREE_TO_RADIANS_PI; }

double TK_Math::getCosinusAmplitude(double speed, double amplitude) {
  return std::cos(runtime::Clock::getTimer() * speed / 1000) * amplitude;
}

void TK_Math::rotatePointToDegree(Point& p, double angle) {
  double t = angle * kPi / 180, c = std::cos(t), s = std::sin(t);
  // The new x is held back until p.y is computed, which still needs the old p.x.
  double x = p.x * c - p.y * s;
  p.y = p.x * s + p.y * c;
  p.x = x;
}

void TK_Math::rotatePointToRadians(Point& p, double angle) {
  double c = std::cos(angle), s = std::sin(angle);
  // Turns the opposite way to rotatePointToDegree: (1, 0) by a quarter turn gives (0, -1) here and
  // (0, 1) there.
  double x = p.x * c + p.y * s;
  p.y = -p.x * s + p.y * c;
  p.x = x;
}

void TK_Math::rotateAroundPoint(runtime::Matrix& m, double x, double y, double angle) {
  double t = angle * kPi / 180, c = std::cos(t), s = std::sin(t);
  auto turn = [c, s](double& px, double& py) {
    double nx = px * c - py * s;
    py = px * s + py * c;
    px = nx;
  };
  // Moves the pivot to the origin, turns both axes and the translation, then moves back. The
  // rotation thus applies after the matrix's existing transform, and a point it maps to (x, y)
  // stays there.
  m.tx -= x;
  m.ty -= y;
  turn(m.a, m.b);
  turn(m.c, m.d);
  turn(m.tx, m.ty);
  m.tx += x;
  m.ty += y;
}

double TK_Math::getTwoPointsAngle(const Point& a, const Point& b) {
  double angle = std::atan((b.y - a.y) / (b.x - a.x)) * 180 / kPi;
  // atan covers only -90 to 90 degrees, so a b to the left of a is moved by half a turn: from (0,
  // 0) to (-1, 1), -45 becomes 135. Straight left gives -180, and two equal points give NaN.
  if (b.x < a.x) angle += b.y > a.y ? 180 : -180;
  return angle;
}

double TK_Math::getAngle(const Point& a, const Point& b, const Point& c) {
  double cosine = scalMul(a, b, c) / sideLength(a, b) / sideLength(c, b);
  // Rounding can push the cosine slightly past 1 or -1, where acos would return NaN. The result is
  // the unsigned angle at b, 0 to 180.
  return std::acos(std::clamp(cosine, -1.0, 1.0)) * 180 / kPi;
}

Point TK_Math::getMinPoint(const Point& a, const Point& b) {
  double length = sideLength(a, b);
  // The point 100 units from b towards a: with b at the origin, (3, 4) has length 5 and gives (60,
  // 80). The points must differ, as the length is a divisor.
  return {b.x + (a.x - b.x) * 100 / length, b.y + (a.y - b.y) * 100 / length};
}

Point TK_Math::getBisectrix(const Point& a, const Point& b, const Point& c) {
  // Both arms are first brought to length 100, which puts their midpoint on the bisector. The
  // result is that midpoint mirrored through b, so it lies outside the angle: arms along +x and +y
  // from the origin give (-50, -50). A straight angle gives b itself.
  Point m = centerOfSegment(getMinPoint(a, b), getMinPoint(c, b));
  return {2 * b.x - m.x, 2 * b.y - m.y};
}

double TK_Math::sideLength(const Point& a, const Point& b) { return std::sqrt(quadLength(a, b)); }

double TK_Math::quadLength(const Point& a, const Point& b) {
  double dx = a.x - b.x, dy = a.y - b.y;
  return dx * dx + dy * dy;
}

double TK_Math::vectorMul(const Point& a, const Point& b, const Point& c, double orient) {
  // The sign tells which way the path a, b, c turns, and 0 means the points are in line: (0, 0),
  // (1, 0), (1, 1) gives 1. An orient of -1 flips the sign.
  return ((b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x)) * runtime::toInt32(orient);
}

double TK_Math::scalMul(const Point& a, const Point& b, const Point& c) {
  return (a.x - b.x) * (c.x - b.x) + (a.y - b.y) * (c.y - b.y);
}

Point TK_Math::centerOfSegment(const Point& p1, const Point& p2) {
  return {p1.x - (p1.x - p2.x) / 2, p1.y - (p1.y - p2.y) / 2};
}

Point TK_Math::triangleCenter(const Point& a, const Point& b, const Point& c) {
  return {(a.x + b.x + c.x) / 3, (a.y + b.y + c.y) / 3};
}

double TK_Math::triangleArea(const Point& a, const Point& b, const Point& c) {
  return std::fabs((a.x - b.x) * (c.y - b.y) - (a.y - b.y) * (c.x - b.x)) / 2;
}

TK_Line TK_Math::getLine(const Point& p1, const Point& p2) {
  // The coefficients are not normalised: (a, b) is as long as the segment, so putting a point into
  // the equation gives its distance times that length. Two equal points give 0, 0, 0.
  double a = p2.y - p1.y, b = p1.x - p2.x;
  TK_Line line(a, b, -a * p1.x - b * p1.y);
  line.p1 = p1;
  line.p2 = p2;
  return line;
}

bool TK_Math::isParallelLines(const TK_Line& la, const TK_Line& lb) { return std::fabs(la.a * lb.b - lb.a * la.b) <= EPS; }

bool TK_Math::isEqualLines(const TK_Line& la, const TK_Line& lb) {
  return isParallelLines(la, lb) && std::fabs(la.a * lb.c - lb.a * la.c) <= EPS &&
         std::fabs(la.b * lb.c - lb.b * la.c) <= EPS;
}

std::optional<Point> TK_Math::crossLines(const TK_Line& la, const TK_Line& lb) {
  if (isParallelLines(la, lb)) return std::nullopt;
  double x = (lb.b * la.c - la.b * lb.c) / (lb.a * la.b - la.a * lb.b);
  // Solved from a line whose b is not zero. If both were zero, the lines would be parallel and
  // have returned above.
  double y = la.b != 0 ? (-la.c - la.a * x) / la.b : (-lb.c - lb.a * x) / lb.b;
  return Point{x, y};
}

bool TK_Math::pointInSegment(const Point& a, const Point& b, const Point& point) {
  TK_Line line = getLine(a, b);
  // When a and b coincide, the line's coefficients are all zero and the rectangle test alone
  // decides.
  return pointInRect(point, a, b) && std::fabs(line.a * point.x + line.b * point.y + line.c) <= EPS;
}

bool TK_Math::segmentCross(const Point& a, const Point& b, const Point& c, const Point& d) {
  // Needed for segments in line with each other: (0, 0)-(1, 0) and (2, 0)-(3, 0) make all four
  // products zero and would pass the sign test below. Segments that only touch count as crossing.
  if (!rectCross(getSegmentRect(a, b), getSegmentRect(c, d))) return false;
  double d1 = vectorMul(c, a, b, 1), d2 = vectorMul(d, a, b, 1);
  double d3 = vectorMul(a, c, d, 1), d4 = vectorMul(b, c, d, 1);
  return d1 * d2 <= 0 && d3 * d4 <= 0;
}

runtime::Rectangle TK_Math::getSegmentRect(const Point& a, const Point& b) {
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(a.x - b.x), std::fabs(a.y - b.y)};
}

runtime::Rectangle& TK_Math::roundRect(Rectangle& r) {
  r.x = std::floor(r.x);
  r.y = std::floor(r.y);
  r.width = std::ceil(r.width);
  r.height = std::ceil(r.height);
  return r;
}

// The amounts apply to each side, so the centre stays put: a width of 10 with x 2 becomes 14.
runtime::Rectangle& TK_Math::resizeRect(Rectangle& r, double x, double y) {
  r.x -= x;
  r.y -= y;
  r.width += 2 * x;
  r.height += 2 * y;
  return r;
}

// Rectangles that share only an edge or a corner count as crossing here, although rectCrossingArea
// gives 0 for them.
bool TK_Math::rectCross(const Rectangle& r1, const Rectangle& r2) {
  return std::min(r1.right(), r2.right()) >= std::max(r1.left(), r2.left()) &&
         std::max(r1.top(), r2.top()) <= std::min(r1.bottom(), r2.bottom());
}

double TK_Math::rectCrossingArea(const Rectangle& ra, const Rectangle& rb) {
  double w = std::min(ra.right(), rb.right()) - std::max(ra.left(), rb.left());
  double h = std::min(ra.bottom(), rb.bottom()) - std::max(ra.top(), rb.top());
  return w > 0 && h > 0 ? w * h : 0;
}

bool TK_Math::pointInRect(const Point& t, const Point& p1, const Point& p2) {
  auto within = [](double v, double lo, double hi) { return (v >= lo || near(v, lo)) && (v <= hi || near(v, hi)); };
  return within(t.x, std::min(p1.x, p2.x), std::max(p1.x, p2.x)) &&
         within(t.y, std::min(p1.y, p2.y), std::max(p1.y, p2.y));
}

runtime::Rectangle TK_Math::getPolyRect(const Points& pts) {
  if (pts.empty()) return {};
  double minX = pts[0].x, maxX = pts[0].x, minY = pts[0].y, maxY = pts[0].y;
  for (const Point& p : pts) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  return {minX, minY, maxX - minX, maxY - minY};
}

bool TK_Math::ptsInTriangle(const Point& a, const Point& b, const Point& c, const Points& pts) {
  double area = triangleArea(a, b, c);
  for (const Point& p : pts) {
    // The triangle's own corners are recognised by address, not by value, so a, b and c should be
    // references into pts; a copied corner would be tested and found inside.
    if (&p == &a || &p == &b || &p == &c) continue;
    // The three triangles a point forms with the sides add up to the whole area only if it lies
    // inside or on the edge. For (0, 0), (10, 0), (0, 10) the area is 50, while (10, 10) gives
    // 150. The tolerance is 5 units of area.
    if (std::fabs(area - (triangleArea(p, b, c) + triangleArea(a, p, c) + triangleArea(a, b, p))) < 5) return true;
  }
  return false;
}

// Crossings of the upward ray with the edges, each vertex counted for one of its two edges
// (an edge owns its left end), so a ray through a vertex is counted once where it passes into
// or out of the polygon and twice where it only touches it.
bool TK_Math::pointInPoly(const Point& p1, const Points& pts) {
  bool inside = false;
  for (std::size_t i = 0, n = pts.size(); i < n; ++i) {
    const Point& a = pts[i];
    const Point& b = pts[(i + 1) % n];
    // The half-open range below is empty for a vertical edge, so such an edge is never counted as
    // a crossing; it only answers whether the point lies on it.
    if (a.x == b.x) {
      if (pointInSegment(a, b, p1)) return true;
      continue;
    }
    if (p1.x < std::min(a.x, b.x) || p1.x >= std::max(a.x, b.x)) continue;
    double y = a.y + (p1.x - a.x) * (b.y - a.y) / (b.x - a.x);
    if (y < p1.y && !near(y, p1.y)) inside = !inside;
  }
  return inside;
}

bool TK_Math::polyIsCorrect(const Points& points) {
  std::size_t n = points.size();
  for (std::size_t i = 0; i < n; ++i) {
    std::size_t i2 = (i + 1) % n;
    for (std::size_t j = 0; j < n; ++j) {
      std::size_t j2 = (j + 1) % n;
      // Edges that share a corner always touch there, which segmentCross would report as a
      // crossing.
      if (i == j || i == j2 || i2 == j || i2 == j2) continue;
      if (segmentCross(points[i], points[i2], points[j], points[j2])) return false;
    }
  }
  return true;
}

double TK_Math::getPolyArea(const Points& pts) {
  Point center = getPolyCenter(pts);
  double area = 0;
  // Adds up a fan of triangles around the mean of the corners. Each area is unsigned, so the sum
  // is the polygon's area when the fan does not overlap itself, as in a convex polygon. An empty
  // list gives 0.
  for (std::size_t i = 0, n = pts.size(); i < n; ++i) area += triangleArea(pts[i], pts[(i + 1) % n], center);
  return area;
}

Point TK_Math::getPolyCenter(const Points& pts) {
  double x = 0, y = 0;
  for (const Point& p : pts) {
    x += p.x;
    y += p.y;
  }
  double n = static_cast<double>(pts.size());
  // The mean of the corners, not the centre of the area. The list must not be empty: 0 / 0 gives
  // NaN.
  return {x / n, y / n};
}

}  // namespace tavik
