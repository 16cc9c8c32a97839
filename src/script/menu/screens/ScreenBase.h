#pragma once
#include <memory>
#include <string>
#include <vector>

#include "runtime/ClassRegistry.h"
#include "runtime/EventDispatcher.h"
#include "script/menu/components/buttons/GameButton.h"
#include "tavik/platform/display/screenManager/TK_Screen.h"

namespace script {


// The base of the game's screens: the engine's screen with a factory of green menu buttons that
// the screen owns.
class ScreenBase : public tavik::TK_Screen {
 public:
  ~ScreenBase() override;
  void dispose() override;

  // A GameButton of that size ("small", "medium" or "large") and icon (null: none), colour 1, at
  // (x, y) on the screen; `callback` hears its "buttonTriggered" when given.
  GameButton* createButton(const std::string& size, const runtime::ClassInfo* iconClass, double x, double y,
                           const runtime::EventListener& callback = {});

 private:
  std::vector<tavik::ViewPtr<GameButton>> buttons_;
};

}  // namespace script
