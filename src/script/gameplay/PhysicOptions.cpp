/*
 * Derives the physics time step from PHYSIC_SPEED, dividing in floating point.
 */
#include "script/gameplay/PhysicOptions.h"

#include "script/Settings.h"

namespace script {

PhysicOptions::PhysicOptions() { deltaTime = 1.0 / Settings::PHYSIC_SPEED; }

}  // namespace script
