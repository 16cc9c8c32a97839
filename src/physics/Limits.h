#pragma once

namespace physics {

// The ranges that every number is kept in before it reaches the solver, so that no input can make
// the solver fail or overflow. Setters clamp a finite value beyond a range to its end and ignore a
// value that is not finite, unless their header says otherwise; shapes and joints refuse values
// beyond these ranges with runtime::ArgumentError.
struct Limits {
  static constexpr double kMaxCoordinate = 1e7;     // px: each coordinate of a position, point, offset or anchor; radii
  static constexpr double kMaxSpeed = 1e6;          // px/s: each component of a velocity set on a body
  static constexpr double kMaxAngularSpeed = 1e5;   // rad/s
  static constexpr double kMaxAcceleration = 1e6;   // px/s²: each component of gravity
  static constexpr double kMinMass = 1e-6;          // a body's mass, fixed or from its shapes, stays in
  static constexpr double kMaxMass = 1e12;          //   kMinMass .. kMaxMass
  static constexpr double kMinGyration = 1e-3;      // px: a moment is at least mass × kMinGyration²
  static constexpr double kMaxDensity = 1e6;        // mass per px²
  static constexpr double kMaxFriction = 1e6;       // static, dynamic and rolling friction coefficients
  static constexpr double kMinStep = 1e-6;          // s: a step shorter than this does nothing
  static constexpr double kMaxStep = 1.0;           // s: a longer step advances this much
};

}  // namespace physics
