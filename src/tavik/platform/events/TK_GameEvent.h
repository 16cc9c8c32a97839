/*
 * Names the game-flow requests carried in GameFlowRecord::type; as that field is a std::string,
 * comparing it with one of these constants compares the text and not the pointer.
 */
#pragma once

namespace tavik {

// The eight game-flow record types, compared by value.
class TK_GameEvent {
 public:
  static constexpr const char* START_LEVEL = "tk_startLevel";
  static constexpr const char* RESTART_LEVEL = "tk_restartLevel";
  static constexpr const char* NEXT_LEVEL = "tk_nextLevel";
  static constexpr const char* PAUSE_GAME = "tk_pauseGame";
  static constexpr const char* RESUME_GAME = "tk_resumeGame";
  static constexpr const char* GAME_OVER = "tk_gameOver";
  static constexpr const char* LEVEL_COMPLETED = "tk_levelCompleted";
  static constexpr const char* STOP_GAME = "tk_stopGame";
};

}  // namespace tavik
