#include "tavik/platform/constatns/TK_GlobalConstants.h"

namespace tavik {

runtime::Stage* TK_GlobalConstants::STAGE = nullptr;

}  // namespace tavik
