#include "script/gameplay/Walkthrough.h"

namespace script {

std::string_view Walkthrough::getLevel(std::int32_t) { return {}; }

}  // namespace script
