#pragma once
#include <string>

namespace tavik {

// A game-flow request: `type` is one of the TK_GameEvent names; `number` is the level of a
// "tk_startLevel" (0 when the sender gives none). Signals pass the sender's record itself by
// reference, so every handler sees the same record.
struct GameFlowRecord {
  std::string type;
  int number = 0;
};

}  // namespace tavik
