#pragma once
#include <optional>

#include "physics/Vec2.h"

namespace script {

// A contact's world position (px), or none when the physics report carried no contact.
using ContactPoint = std::optional<physics::Vec2>;

}  // namespace script
