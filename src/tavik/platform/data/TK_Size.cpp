/*
 * Formats a size as text, width before height, through the shared number formatter.
 */
#include "tavik/platform/data/TK_Size.h"

#include "tavik/platform/utils/numberToString.h"

namespace tavik {

std::string TK_Size::toString() const {
  return "width:" + numberToString(width) + ", height:" + numberToString(height);
}

}  // namespace tavik
