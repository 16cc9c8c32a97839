#pragma once
#include "script/objects/base/LevelObject.h"
#include "tavik/platform/objects/TK_PhysicObject.h"

namespace script {

// A placeholder a level may place: no view, no body, no behaviour, no editor preview.
class SpringOnWheels : public ObjectClass<SpringOnWheels, tavik::TK_PhysicObject> {
 public:
  static constexpr const char* QUALIFIED_NAME = "script.objects.new_gear.SpringOnWheels";
};

}  // namespace script
