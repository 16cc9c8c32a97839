#pragma once
// STAND-IN for the main screen until the menus land: the title scenery drawn from the rendered
// pictures, and a play button (play()) that changes to the levels screen.
#include <string_view>

#include "tavik/platform/display/screenManager/TK_Screen.h"

namespace script {

class MainScreen : public tavik::TK_Screen {
 public:
  MainScreen();
  void dispose() override;
  // The play button.
  void play() { changeScreen("Levels"); }

 private:
  // A sprite view of the rendered picture at (x, y) of the viewport; a picture not in the store
  // is left out.
  void show(std::string_view picture, int x, int y);
};

}  // namespace script
