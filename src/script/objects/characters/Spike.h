#pragma once
#include "script/objects/characters/Monster.h"
#include "tavik/platform/display/views/TK_TavikClip.h"

namespace script {

// A fixed, always horned thorny enemy that breathes (the bone clip "spike") and blinks: every
// touch of the hero hurts it, a landing too. One static polygon (ENEMY, type "enemy"), a base
// 76 px wide 35 px below its position, shoulders 22 px and a tip 32 px above it, turned with the
// object's rotation (180 hangs it from a ceiling). Drawn in front of the hero (FRONT_MONSTERS).
// No level variables of its own; no update.
class Spike : public ObjectClass<Spike, Monster> {
 public:
  static constexpr const char* QUALIFIED_NAME = "script.objects.characters.Spike";

  void createPhysic(const physics::BodyPtr& groundBody) override;
  const runtime::ClassInfo* getEditorPreview() const override;

  tavik::TK_TavikClip* clip = nullptr;

 protected:
  void resetFields() override;
  void createView() override;
};

}  // namespace script
