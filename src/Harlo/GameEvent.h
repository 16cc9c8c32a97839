#pragma once
#include <memory>

#include "runtime/Event.h"

namespace runtime {
class Stage;
}

namespace harlo {

class HarloMain;

// The bridge between the game's stage events and the shell: "Show_Control" and "Hide_Control"
// move the host to frame 4 or 3 (then, on phones, show the banner); "Show_Banner", "Hide_Banner"
// and "Show_Inter" reach the ad manager on phones. The ad part of a handler does nothing while
// there is no ad manager yet. Listens on the stage from construction to destruction; the host
// owns it, and the stage outlives it.
class GameEvent {
 public:
  static constexpr const char* SHOW_CONTROL = "Show_Control";
  static constexpr const char* HIDE_CONTROL = "Hide_Control";
  static constexpr const char* SHOW_BANNER = "Show_Banner";
  static constexpr const char* HIDE_BANNER = "Hide_Banner";
  static constexpr const char* SHOW_INTER = "Show_Inter";
  static constexpr const char* STOP_GAME = "Stop_Game";
  static constexpr const char* RESUME_GAME = "Resume_Game";

  GameEvent(runtime::Stage& stage, HarloMain& host);
  ~GameEvent();
  GameEvent(const GameEvent&) = delete;
  GameEvent& operator=(const GameEvent&) = delete;

 private:
  void onShowControl(runtime::Event&);
  void onHideControl(runtime::Event&);
  void onShowBanner(runtime::Event&);
  void onHideBanner(runtime::Event&);
  void onShowInter(runtime::Event&);

  runtime::Stage& stage_;
  std::shared_ptr<const bool> stageAlive_;
  HarloMain& host_;
};

}  // namespace harlo
