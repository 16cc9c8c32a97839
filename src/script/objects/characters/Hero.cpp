// STAND-IN: see Hero.h.
#include "script/objects/characters/Hero.h"

namespace script {

std::int32_t Hero::posX = 0;
std::int32_t Hero::posY = 0;

}  // namespace script
