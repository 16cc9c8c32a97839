#pragma once
#include "tavik/platform/data/TK_PhysicOptions.h"

namespace script {

// The game's physics settings: the engine's defaults (gravity 980 px/s² down, 10 and 10
// iterations) with one step of 1/45 s.
class PhysicOptions : public tavik::TK_PhysicOptions {
 public:
  PhysicOptions();
};

}  // namespace script
