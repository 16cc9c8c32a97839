#pragma once
#include "script/objects/base/LevelObject.h"
#include "tavik/platform/display/views/TK_SpriteView.h"
#include "tavik/platform/objects/TK_GameObject.h"

namespace script {

// A tutorial picture (Tutorial_1, not smoothed) that slides up into place the first time of each
// life the objects camera shows it: it jumps 250 px down, waits 15 ticks and rises back over 35
// with slowBackOut. Its tweens wait while it is off screen, so a slide cut short goes on when it
// returns; later appearances show it in place. No physics, no level variables.
class Tutorial : public ObjectClass<Tutorial, tavik::TK_GameObject> {
 public:
  static constexpr const char* QUALIFIED_NAME = "script.objects.special.Tutorial";
  static constexpr double TWEEN_TIME = 35;
  static constexpr double DELAY = 15;
  static constexpr double SLIDE_Y = 250;

  void onViewAdded() override;
  const runtime::ClassInfo* getEditorPreview() const override;

  tavik::TK_SpriteView* tutorial = nullptr;
  // The slide has been started in this life.
  bool added = false;

 protected:
  void resetFields() override;
  void createView() override;
};

}  // namespace script
