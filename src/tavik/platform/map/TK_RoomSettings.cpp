/*
 * Writes a room setting by its text name, through a table built at the first call and shared by
 * all records. If the table gives no result, the answer is false.
 */
#include "tavik/platform/map/TK_RoomSettings.h"

namespace tavik {

bool TK_RoomSettings::setProperty(std::string_view name, const PropertyValue& value) {
  static const PropertyTable<TK_RoomSettings> table{{"disabled", &TK_RoomSettings::disabled},
                                                    {"hidden", &TK_RoomSettings::hidden},
                                                    {"focusMode", &TK_RoomSettings::focusMode}};
  return table.set(*this, name, value).value_or(false);
}

}  // namespace tavik
