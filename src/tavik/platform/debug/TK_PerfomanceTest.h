#pragma once
#include <cstdint>
#include <memory>

#include "runtime/Sprite.h"
#include "runtime/TextField.h"
#include "runtime/Timer.h"

namespace tavik {

// A development overlay of the frame rate and the memory in use, refreshed every second (wall
// clock). Counts frames from construction, on the stage or not; takes no pointer input. Make it
// with std::make_shared and add it to the stage.
class TK_PerfomanceTest : public runtime::Sprite {
 public:
  explicit TK_PerfomanceTest(std::int32_t position = 10);

  std::shared_ptr<runtime::TextField> fps;
  std::shared_ptr<runtime::TextField> memory;
  runtime::Timer fpsTimer;
  std::uint32_t frames = 0;
  const std::int32_t fpsInterval = 1000;

 private:
  void onAddedToStage(runtime::Event& event);
  void onEnterFrame(runtime::Event& event);
  void onTimer(runtime::Event& event);
};

}  // namespace tavik
