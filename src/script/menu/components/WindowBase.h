#pragma once
#include "tavik/platform/display/screenManager/TK_Window.h"

namespace script {

// The base of the game's own windows (level complete, pause, game over): the engine's window,
// with no behaviour added.
class WindowBase : public tavik::TK_Window {};

}  // namespace script
