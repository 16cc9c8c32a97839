/*
 * Formats a line's three coefficients as text through numberToString, leaving out the points it
 * was made from.
 */
#include "tavik/platform/math/TK_Line.h"

#include "tavik/platform/utils/numberToString.h"

namespace tavik {

std::string TK_Line::toString() const {
  std::string text = "[";
  text += numberToString(a);
  text += ", ";
  text += numberToString(b);
  text += ", ";
  text += numberToString(c);
  text += "]";
  return text;
}

}  // namespace tavik
