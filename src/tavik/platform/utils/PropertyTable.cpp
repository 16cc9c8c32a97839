/*
 * Reads property text by the runtime's XML number rules.
 */
#include "tavik/platform/utils/PropertyTable.h"

#include "runtime/Xml.h"

namespace tavik {

std::optional<double> parsePropertyNumber(std::string_view text) { return runtime::Xml::parseNumber(text); }

}  // namespace tavik
