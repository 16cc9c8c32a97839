/*
 * Makes menu buttons for the derived screens and keeps them in buttons_, so the plain pointers
 * from createButton are valid only while that list holds them.
 */
#include "script/menu/screens/ScreenBase.h"

#include "script/menu/components/buttons/ButtonEvent.h"
#include "script/menu/components/buttons/GameButton.h"

namespace script {

ScreenBase::~ScreenBase() = default;

// Takes the owned buttons off the screen before the engine's dispose runs; a button that now has
// another parent is left where it is.
void ScreenBase::dispose() {
  if (!disposed)
    for (auto& button : buttons_)
      if (button->parent() == this) removeView(button.get());
  tavik::TK_Screen::dispose();
}

GameButton* ScreenBase::createButton(const std::string& size, const runtime::ClassInfo* iconClass, double x, double y,
                                     const runtime::EventListener& callback) {
  buttons_.push_back(tavik::TK_View::construct<GameButton>(iconClass, size, 1));
  GameButton* button = buttons_.back().get();
  button->setPosition(x, y);
  addView(button);
  if (callback) button->addEventListener(ButtonEvent::TRIGGERED, callback);
  return button;
}

}  // namespace script
