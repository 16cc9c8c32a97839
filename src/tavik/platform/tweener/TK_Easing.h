#pragma once

namespace tavik {

// An easing curve: t the frame, b the start value, c the change, d the duration (frames).
using EaseFunction = double (*)(double t, double b, double c, double d);

// The engine's easing curves. Each gives b at t = 0 and b + c at t = d, except expoIn (ends at
// b + 0.999c) and expoOutIn (b + 0.9995c). The back curves overshoot by about 21 % (back) and
// 9 % (slowBack); elastic takes c itself as the amplitude. d must not be 0.
class TK_Easing {
 public:
  static double linear(double t, double b, double c, double d);
  static double quadIn(double t, double b, double c, double d);
  static double quadOut(double t, double b, double c, double d);
  static double quadInOut(double t, double b, double c, double d);
  static double quadOutIn(double t, double b, double c, double d);
  static double cubicIn(double t, double b, double c, double d);
  static double cubicOut(double t, double b, double c, double d);
  static double cubicInOut(double t, double b, double c, double d);
  static double cubicOutIn(double t, double b, double c, double d);
  static double quartIn(double t, double b, double c, double d);
  static double quartOut(double t, double b, double c, double d);
  static double quartInOut(double t, double b, double c, double d);
  static double quartOutIn(double t, double b, double c, double d);
  static double quintIn(double t, double b, double c, double d);
  static double quintOut(double t, double b, double c, double d);
  static double quintInOut(double t, double b, double c, double d);
  static double outInQuint(double t, double b, double c, double d);
  static double sineIn(double t, double b, double c, double d);
  static double sineOut(double t, double b, double c, double d);
  static double sineInOut(double t, double b, double c, double d);
  static double sineOutIn(double t, double b, double c, double d);
  static double expoIn(double t, double b, double c, double d);
  static double expoOut(double t, double b, double c, double d);
  static double expoInOut(double t, double b, double c, double d);
  static double expoOutIn(double t, double b, double c, double d);
  static double circIn(double t, double b, double c, double d);
  static double circOut(double t, double b, double c, double d);
  static double circInOut(double t, double b, double c, double d);
  static double circOutIn(double t, double b, double c, double d);
  static double elasticIn(double t, double b, double c, double d);
  static double elasticOut(double t, double b, double c, double d);
  static double elasticInOut(double t, double b, double c, double d);
  static double elasticOutIn(double t, double b, double c, double d);
  static double backIn(double t, double b, double c, double d);
  static double backOut(double t, double b, double c, double d);
  static double slowBackOut(double t, double b, double c, double d);
  static double slowBackIn(double t, double b, double c, double d);
  static double backInOut(double t, double b, double c, double d);
  static double backOutIn(double t, double b, double c, double d);
  static double bounceIn(double t, double b, double c, double d);
  static double bounceOut(double t, double b, double c, double d);
  static double bounceInOut(double t, double b, double c, double d);
  static double bounceOutIn(double t, double b, double c, double d);
};

}  // namespace tavik
