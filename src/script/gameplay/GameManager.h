#pragma once
// STAND-IN for the level flow's GameManager until the game object, the menus and the level
// content exist: what start-up needs of it and no more. GameRoot makes it once the art is
// rendered, with no arguments (TK_View::construct), adds its view and keeps it for the run; it
// starts the operations SDK (Dovra.init, the flow's first step) and shows a placeholder of the
// first screen, "Main", drawn from the rendered pictures. The level flow replaces the body and
// keeps this construction and this view.
#include <string_view>

#include "tavik/platform/display/views/TK_ViewContainer.h"

namespace script {

class GameManager : public tavik::TK_ViewContainer {
 public:
  static constexpr const char* CLASS_NAME = "script.gameplay.GameManager";
  // The name of the screen shown first.
  static constexpr const char* FIRST_SCREEN = "Main";

  GameManager();

  // Disposes the placeholder's views, then the container.
  void dispose() override;

  // The screen on show.
  std::string_view currentScreen() const { return FIRST_SCREEN; }

 private:
  // A sprite view of the rendered picture at (x, y); a picture not in the store is left out.
  void show(std::string_view picture, int x, int y);
};

}  // namespace script
