/*
 * Converts the settings once, when they are constructed. Gravity is cut to whole numbers, so 9.8
 * becomes 9, while deltaTime keeps its fraction, without which 1/60 s would be 0.
 */
#include "tavik/platform/data/TK_PhysicOptions.h"

#include "runtime/Numbers.h"

namespace tavik {

TK_PhysicOptions::TK_PhysicOptions(double gx, double gy, double positionIterations, double velocityIterations,
                                   double deltaTime)
    : gravityX(runtime::toInt32(gx)),
      gravityY(runtime::toInt32(gy)),
      positionIterations(runtime::toUint32(positionIterations)),
      velocityIterations(runtime::toUint32(velocityIterations)),
      deltaTime(deltaTime) {}

}  // namespace tavik
