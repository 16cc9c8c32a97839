#pragma once
#include "script/objects/base/LevelObject.h"
#include "tavik/platform/display/views/TK_SpriteView.h"
#include "tavik/platform/objects/TK_PhysicObject.h"

namespace script {

// A placeholder a level may place: the picture HeartSprite (not smoothed) and nothing else (no
// body, no behaviour, no level variables of its own); its editor preview is HeartSprite.
class Heart : public ObjectClass<Heart, tavik::TK_PhysicObject> {
 public:
  static constexpr const char* QUALIFIED_NAME = "script.objects.new_gear.Heart";

  const runtime::ClassInfo* getEditorPreview() const override;

 protected:
  void resetFields() override;
  void createView() override;

 private:
  tavik::TK_SpriteView* view_ = nullptr;
};

}  // namespace script
