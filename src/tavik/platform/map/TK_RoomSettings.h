#pragma once
#include <string_view>

#include "tavik/platform/utils/PropertyTable.h"

namespace tavik {

// The flags of one room, written by level documents through the room variables
// "settings.disabled", "settings.hidden" and "settings.focusMode", and by the wall builder.
// Nothing in the engine acts on them. A room makes a new record at each of its lives.
class TK_RoomSettings : public PropertyTarget {
 public:
  bool disabled = false;
  bool hidden = false;
  double focusMode = 0;

  bool setProperty(std::string_view name, const PropertyValue& value) override;
  PropertyTarget* propertyMember(std::string_view) override { return nullptr; }
};

}  // namespace tavik
