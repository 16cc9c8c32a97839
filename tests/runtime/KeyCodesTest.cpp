/*
 * Checks that an SDL key, given as its symbol and its scancode together, maps to the runtime's
 * numeric key code, and that a flag decides the letter case of its character code.
 */
#include "runtime/KeyCodes.h"

#include <gtest/gtest.h>

using runtime::KeyCodes;

TEST(KeyCodes, SdlKeysMapToTheRuntimeCodes) {
  struct Case {
    SDL_Keycode sym;
    SDL_Scancode sc;
    int code;
  };
  // Several keys may share one code: both Enter keys give 13, whereas the top-row 0 (48) and the
  // keypad 0 (96) stay apart.
  const Case cases[] = {
      {SDLK_LEFT, SDL_SCANCODE_LEFT, 37},     {SDLK_UP, SDL_SCANCODE_UP, 38},
      {SDLK_RIGHT, SDL_SCANCODE_RIGHT, 39},   {SDLK_DOWN, SDL_SCANCODE_DOWN, 40},
      {SDLK_a, SDL_SCANCODE_A, 65},           {SDLK_d, SDL_SCANCODE_D, 68},
      {SDLK_w, SDL_SCANCODE_W, 87},           {SDLK_r, SDL_SCANCODE_R, 82},
      {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 27}, {SDLK_SPACE, SDL_SCANCODE_SPACE, 32},
      {SDLK_RETURN, SDL_SCANCODE_RETURN, 13}, {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, 13},
      {SDLK_0, SDL_SCANCODE_0, 48},           {SDLK_9, SDL_SCANCODE_9, 57},
      {SDLK_F1, SDL_SCANCODE_F1, 112},        {SDLK_F12, SDL_SCANCODE_F12, 123},
      {SDLK_KP_0, SDL_SCANCODE_KP_0, 96},     {SDLK_KP_9, SDL_SCANCODE_KP_9, 105},
      {SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, 16}, {SDLK_RCTRL, SDL_SCANCODE_RCTRL, 17},
      {SDLK_COMMA, SDL_SCANCODE_COMMA, 188},  {SDLK_QUOTE, SDL_SCANCODE_APOSTROPHE, 222},
      // A layout without Latin letters: the key's place decides.
      {0x0444, SDL_SCANCODE_A, 65},           {SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(KeyCodes::fromSdl(c.sym, c.sc), c.code) << "SDL key " << c.sym;
  EXPECT_EQ(KeyCodes::charCodeFromSdl(SDLK_a, false), 'a');
  EXPECT_EQ(KeyCodes::charCodeFromSdl(SDLK_a, true), 'A');
  EXPECT_EQ(KeyCodes::charCodeFromSdl(SDLK_SPACE, false), 32);
  // A key that types no character yields 0, as the arrow does here.
  EXPECT_EQ(KeyCodes::charCodeFromSdl(SDLK_LEFT, false), 0);
}
