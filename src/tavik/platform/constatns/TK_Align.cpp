/*
 * Checks alignment names by content: three are valid on both axes, and each axis adds its own two
 * sides.
 */
#include "tavik/platform/constatns/TK_Align.h"

namespace tavik {
namespace {
bool isCommon(std::string_view v) { return v == TK_Align::NONE || v == TK_Align::ZERO || v == TK_Align::CENTER; }
}  // namespace

bool TK_Align::isValidHorisontal(std::string_view v) { return isCommon(v) || v == LEFT || v == RIGHT; }

bool TK_Align::isValidVertical(std::string_view v) { return isCommon(v) || v == TOP || v == BOTTOM; }

}  // namespace tavik
