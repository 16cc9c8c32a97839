#pragma once
#include "tavik/platform/display/screenManager/TK_ScreenFader.h"

namespace script {

class BlackScreen;

// The fader of the game's screen changes: its opaque black screen's alpha goes from 0 to 1 over
// FADE_TIME frames of Settings (20) on the fader's own pool, which the screen manager steps; at the
// turn (frame 20) comes the middle, and when the alpha is back at 0 (frame 40) the stop. Made with
// TK_View::construct; owns its black screen.
class Fader : public tavik::TK_ScreenFader {
 public:
  ~Fader() override;
  void dispose() override;
  void startFade(tavik::TK_Screen* firstScreen, tavik::TK_Screen* secondScreen) override;

  BlackScreen* blackScreen() const { return blackScreen_.get(); }

 protected:
  friend class tavik::TK_View;
  Fader();

 private:
  tavik::ViewPtr<BlackScreen> blackScreen_;
};

}  // namespace script
