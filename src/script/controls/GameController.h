#pragma once
#include <cstdint>
#include <memory>
#include <string_view>

#include "tavik/platform/core/TK_GameController.h"

namespace runtime {
class Event;
}
namespace tavik {
class TK_WalkPlayer;
class TK_WalkRecorder;
}  // namespace tavik

namespace script {

class Game;

// Keyboard control: the arrow keys and W, A, D (and the shell's touch buttons, which send the
// arrow keys' codes) into the game's three input flags; key down sets a flag, key up clears it,
// any other key changes nothing. Also plays a recorded walkthrough into the same flags, or
// records one. Made once by the level flow and handed to the game, which calls playControl()
// once per tick while a walkthrough plays; it hears no key before the game's view first reaches
// the stage. Main thread.
class GameController : public tavik::TK_GameController {
 public:
  GameController();
  ~GameController() override;

  void onConnected() override;
  void addStandardEvents() override;
  void removeStandardEvents() override;
  // On the GPU layer the keys still arrive on the display list's stage: the same listeners.
  void addMobileEvents() override { addStandardEvents(); }
  void removeMobileEvents() override { removeStandardEvents(); }

  // The player of the level's recorded walkthrough (Walkthrough); none when there is none.
  void initSimulator(std::int32_t levelNumber);
  // The player of a walkthrough document; throws runtime::Error when the text is not XML.
  void initSimulator(std::string_view walkthroughDocument);
  // A recorder named "walk_" + the level number, its first frame begun: from then on the keys
  // heard are recorded into the frame of the tick they reach; the game begins the next frame at
  // the end of every tick (recordFrame), so a recording plays back tick for tick.
  void initRecorder(std::int32_t levelNumber);
  void recordFrame();
  // The player's next step onto the flags: its pressed keys set, then its released keys cleared.
  // Nothing once the recording is used up.
  void playControl();
  // The walkthrough has been played to its end.
  bool walkthroughEnded() const { return ended_; }

  std::unique_ptr<tavik::TK_WalkRecorder> recorder;
  std::unique_ptr<tavik::TK_WalkPlayer> player;
  Game* game = nullptr;

 private:
  void onKeyDown(runtime::Event& event);
  void onKeyUp(runtime::Event& event);
  // The flag of a key code, or null.
  bool* flagOf(std::uint32_t keyCode) const;

  runtime::Stage* listening_ = nullptr;
  std::shared_ptr<const bool> stageAlive_;
  bool ended_ = false;
};

}  // namespace script
