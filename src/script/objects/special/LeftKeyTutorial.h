#pragma once
#include <memory>

#include "script/objects/base/LevelObject.h"
#include "tavik/platform/display/views/TK_SpriteView.h"
#include "tavik/platform/objects/TK_GameObject.h"

namespace tavik {
class TK_Tween;
}

namespace script {

// A left-key hint: the picture LeftKeySprite (smoothed), pulsing between scales 1 and 0.85 every
// 10 ticks, shown while the hero's published posY lies deeper than 810 px and no deeper than 815,
// and retired for good at the first update that finds the hero deeper than 815 (world y grows
// downward). Updated only while on screen; its pulse advances only in those updates. No physics,
// no level variables.
class LeftKeyTutorial : public ObjectClass<LeftKeyTutorial, tavik::TK_GameObject> {
 public:
  static constexpr const char* QUALIFIED_NAME = "script.objects.special.LeftKeyTutorial";
  static constexpr std::int32_t SHOW_Y = 810;
  static constexpr std::int32_t RETIRE_Y = 815;
  static constexpr double PULSE_SCALE = 0.85;
  static constexpr double PULSE_TIME = 10;

  void update() override;
  const runtime::ClassInfo* getEditorPreview() const override;

  tavik::TK_SpriteView* key = nullptr;
  // Stepped here only (no tweener advances it).
  std::shared_ptr<tavik::TK_Tween> tween;
  // The hint is retired.
  bool complete = false;

 protected:
  void resetFields() override;
  void onLifeEnd() override;
  void createView() override;
};

}  // namespace script
