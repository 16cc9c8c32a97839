#pragma once
#include "script/objects/base/LevelObject.h"
#include "tavik/platform/objects/TK_SpriteObject.h"

namespace script {

// The shine of a caught star: the picture CatchStarShine, which the game puts into a layer at the
// star's place. From onObjectCreated it runs by itself, hot: it starts at scale 0.2, turns to
// ±(20..50) degrees over 39 ticks (35 in the deterministic mode; the sign is random), grows to 1
// over 20 ticks, shrinks to 0 over ticks 21-40 and then destroys itself.
class StarEffect : public ObjectClass<StarEffect, tavik::TK_SpriteObject> {
 public:
  static constexpr const char* QUALIFIED_NAME = "script.objects.special.StarEffect";

  void onObjectCreated() override;

 protected:
  void resetFields() override;
  void createView() override;
};

}  // namespace script
