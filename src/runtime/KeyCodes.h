#pragma once
#include <SDL_keyboard.h>

namespace runtime {

// The runtime's key codes for SDL keys: Left 37, Up 38, Right 39, Down 40, Enter 13, Esc 27,
// Space 32, Tab 9, Backspace 8, Shift 16, Control 17, Alt 18, letters and digits as upper-case
// ASCII (65.., 48..), keypad digits 96.., F1..F15 112..126, punctuation 186..222; 0 for keys
// without a code. Letters follow the key's position when the layout gives no Latin letter.
class KeyCodes {
 public:
  static int fromSdl(SDL_Keycode sym, SDL_Scancode scancode);
  // The character typed (shift gives upper case for letters), 0 for keys without one.
  static int charCodeFromSdl(SDL_Keycode sym, bool shift);
};

}  // namespace runtime
