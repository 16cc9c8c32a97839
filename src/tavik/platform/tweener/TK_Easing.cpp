#include "tavik/platform/tweener/TK_Easing.h"

#include <cmath>

namespace tavik {
namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kBack = 2.70158;
constexpr double kSlowBack = 1.6;
constexpr double kBackInOut = 1.70158 * 1.525;

template <int N>
double power(double x) {
  double r = 1;
  for (int i = 0; i < N; ++i) r *= x;
  return r;
}

template <int N>
double powIn(double t, double b, double c, double d) {
  return c * power<N>(t / d) + b;
}
template <int N>
double powOut(double t, double b, double c, double d) {
  return b + c * (1 - power<N>(1 - t / d));
}
template <int N>
double powInOut(double t, double b, double c, double d) {
  double v = 2 * t / d;
  if (v < 1) return c / 2 * power<N>(v) + b;
  return b + c / 2 * (2 - power<N>(2 - v));
}

// The first half runs the Out curve over half the change, the second the In curve over the rest.
template <EaseFunction Out, EaseFunction In>
double outIn(double t, double b, double c, double d) {
  if (t < d / 2) return Out(2 * t, b, c / 2, d);
  return In(2 * t - d, b + c / 2, c / 2, d);
}

double backInWith(double s, double t, double b, double c, double d) {
  double u = t / d;
  return c * u * u * ((s + 1) * u - s) + b;
}
double backOutWith(double s, double t, double b, double c, double d) {
  double w = t / d - 1;
  return c * (w * w * ((s + 1) * w + s) + 1) + b;
}

}  // namespace

double TK_Easing::linear(double t, double b, double c, double d) { return c * (t / d) + b; }

double TK_Easing::quadIn(double t, double b, double c, double d) { return powIn<2>(t, b, c, d); }
double TK_Easing::quadOut(double t, double b, double c, double d) { return powOut<2>(t, b, c, d); }
double TK_Easing::quadInOut(double t, double b, double c, double d) { return powInOut<2>(t, b, c, d); }
double TK_Easing::quadOutIn(double t, double b, double c, double d) { return outIn<quadOut, quadIn>(t, b, c, d); }
double TK_Easing::cubicIn(double t, double b, double c, double d) { return powIn<3>(t, b, c, d); }
double TK_Easing::cubicOut(double t, double b, double c, double d) { return powOut<3>(t, b, c, d); }
double TK_Easing::cubicInOut(double t, double b, double c, double d) { return powInOut<3>(t, b, c, d); }
double TK_Easing::cubicOutIn(double t, double b, double c, double d) { return outIn<cubicOut, cubicIn>(t, b, c, d); }
double TK_Easing::quartIn(double t, double b, double c, double d) { return powIn<4>(t, b, c, d); }
double TK_Easing::quartOut(double t, double b, double c, double d) { return powOut<4>(t, b, c, d); }
double TK_Easing::quartInOut(double t, double b, double c, double d) { return powInOut<4>(t, b, c, d); }
double TK_Easing::quartOutIn(double t, double b, double c, double d) { return outIn<quartOut, quartIn>(t, b, c, d); }
double TK_Easing::quintIn(double t, double b, double c, double d) { return powIn<5>(t, b, c, d); }
double TK_Easing::quintOut(double t, double b, double c, double d) { return powOut<5>(t, b, c, d); }
double TK_Easing::quintInOut(double t, double b, double c, double d) { return powInOut<5>(t, b, c, d); }
double TK_Easing::outInQuint(double t, double b, double c, double d) { return outIn<quintOut, quintIn>(t, b, c, d); }

double TK_Easing::sineIn(double t, double b, double c, double d) { return -c * std::cos(t / d * (kPi / 2)) + c + b; }
double TK_Easing::sineOut(double t, double b, double c, double d) { return c * std::sin(t / d * (kPi / 2)) + b; }
double TK_Easing::sineInOut(double t, double b, double c, double d) {
  return -c / 2 * (std::cos(kPi * t / d) - 1) + b;
}
double TK_Easing::sineOutIn(double t, double b, double c, double d) { return outIn<sineOut, sineIn>(t, b, c, d); }

double TK_Easing::expoIn(double t, double b, double c, double d) {
  if (t == 0) return b;
  return c * std::pow(2, 10 * (t / d - 1)) + b - c * 0.001;
}
double TK_Easing::expoOut(double t, double b, double c, double d) {
  if (t == d) return b + c;
  return c * 1.001 * (1 - std::pow(2, -10 * t / d)) + b;
}
double TK_Easing::expoInOut(double t, double b, double c, double d) {
  if (t == 0) return b;
  if (t == d) return b + c;
  double v = 2 * t / d;
  if (v < 1) return c / 2 * std::pow(2, 10 * (v - 1)) + b - c * 0.0005;
  return c / 2 * 1.0005 * (2 - std::pow(2, -10 * (v - 1))) + b;
}
double TK_Easing::expoOutIn(double t, double b, double c, double d) { return outIn<expoOut, expoIn>(t, b, c, d); }

double TK_Easing::circIn(double t, double b, double c, double d) {
  double u = t / d;
  return -c * (std::sqrt(1 - u * u) - 1) + b;
}
double TK_Easing::circOut(double t, double b, double c, double d) {
  double w = t / d - 1;
  return c * std::sqrt(1 - w * w) + b;
}
double TK_Easing::circInOut(double t, double b, double c, double d) {
  double v = 2 * t / d;
  if (v < 1) return -c / 2 * (std::sqrt(1 - v * v) - 1) + b;
  v -= 2;
  return c / 2 * (std::sqrt(1 - v * v) + 1) + b;
}
double TK_Easing::circOutIn(double t, double b, double c, double d) { return outIn<circOut, circIn>(t, b, c, d); }

double TK_Easing::elasticIn(double t, double b, double c, double d) {
  if (t == 0) return b;
  double u = t / d;
  if (u == 1) return b + c;
  double p = d * 0.3, s = p / 4;
  double w = u - 1;
  return -(c * std::pow(2, 10 * w) * std::sin((w * d - s) * (2 * kPi) / p)) + b;
}
double TK_Easing::elasticOut(double t, double b, double c, double d) {
  if (t == 0) return b;
  double u = t / d;
  if (u == 1) return b + c;
  double p = d * 0.3, s = p / 4;
  return c * std::pow(2, -10 * u) * std::sin((u * d - s) * (2 * kPi) / p) + c + b;
}
double TK_Easing::elasticInOut(double t, double b, double c, double d) {
  if (t == 0) return b;
  double v = 2 * t / d;
  if (v == 2) return b + c;
  double p = d * (0.3 * 1.5), s = p / 4;
  double w = v - 1;
  double wave = std::sin((w * d - s) * (2 * kPi) / p);
  if (v < 1) return -0.5 * (c * std::pow(2, 10 * w) * wave) + b;
  return c * std::pow(2, -10 * w) * wave * 0.5 + c + b;
}
double TK_Easing::elasticOutIn(double t, double b, double c, double d) {
  return outIn<elasticOut, elasticIn>(t, b, c, d);
}

double TK_Easing::backIn(double t, double b, double c, double d) { return backInWith(kBack, t, b, c, d); }
double TK_Easing::backOut(double t, double b, double c, double d) { return backOutWith(kBack, t, b, c, d); }
double TK_Easing::slowBackOut(double t, double b, double c, double d) { return backOutWith(kSlowBack, t, b, c, d); }
double TK_Easing::slowBackIn(double t, double b, double c, double d) { return backInWith(kSlowBack, t, b, c, d); }
double TK_Easing::backInOut(double t, double b, double c, double d) {
  const double s = kBackInOut;
  double v = 2 * t / d;
  if (v < 1) return c / 2 * (v * v * ((s + 1) * v - s)) + b;
  v -= 2;
  return c / 2 * (v * v * ((s + 1) * v + s) + 2) + b;
}
double TK_Easing::backOutIn(double t, double b, double c, double d) { return outIn<backOut, backIn>(t, b, c, d); }

double TK_Easing::bounceOut(double t, double b, double c, double d) {
  double u = t / d;
  if (u < 1 / 2.75) return c * (7.5625 * u * u) + b;
  if (u < 2 / 2.75) {
    u -= 1.5 / 2.75;
    return c * (7.5625 * u * u + 0.75) + b;
  }
  if (u < 2.5 / 2.75) {
    u -= 2.25 / 2.75;
    return c * (7.5625 * u * u + 0.9375) + b;
  }
  u -= 2.625 / 2.75;
  return c * (7.5625 * u * u + 0.984375) + b;
}
double TK_Easing::bounceIn(double t, double b, double c, double d) { return c - bounceOut(d - t, 0, c, d) + b; }
double TK_Easing::bounceInOut(double t, double b, double c, double d) {
  if (t < d / 2) return bounceIn(t * 2, 0, c, d) * 0.5 + b;
  return bounceOut(t * 2 - d, 0, c, d) * 0.5 + c * 0.5 + b;
}
double TK_Easing::bounceOutIn(double t, double b, double c, double d) { return outIn<bounceOut, bounceIn>(t, b, c, d); }

}  // namespace tavik
