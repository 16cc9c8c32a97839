#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavik {

// One recorded frame of a walkthrough.
struct WalkStep {
  std::string x;
  std::string y;
  bool click = false;
  bool release = false;  // the recording format has no release event
  std::vector<std::uint32_t> keysDown;
  std::vector<std::uint32_t> keysUp;
};

// Replays a walkthrough document (see TK_WalkRecorder) one frame per getStep(), from its first
// frame. Each player keeps its own position. Switches TK_Math into its deterministic mode.
class TK_WalkPlayer {
 public:
  // Reads every child element of the root, whatever its name. Throws runtime::Error for a
  // document that is not XML.
  explicit TK_WalkPlayer(std::string_view xml, std::int32_t fps = 60);

  // The next frame, or none past the end (and for frames emptied by destroy()).
  const WalkStep* getStep();
  // Empties every step; the list keeps its length.
  void destroy();

  std::int32_t timer = 0;  // frames handed out
  std::int32_t fps;

 private:
  std::vector<std::optional<WalkStep>> steps_;
};

}  // namespace tavik
