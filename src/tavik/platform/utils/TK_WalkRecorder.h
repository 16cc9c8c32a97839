#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tavik {

// Records a playthrough frame by frame: the mouse position, clicks and key presses and
// releases, grouped in blocks of `fps` frames. Switches TK_Math into its deterministic mode.
// The document: <level clicks="N"><second data="x_y[_click][_dn-K][_up-K] ..."/>...</level>.
class TK_WalkRecorder {
 public:
  explicit TK_WalkRecorder(std::string levelName, std::int32_t fps = 60);

  // Begins the next frame; events reported after it belong to it.
  void addMouseXY(double mouseX, double mouseY);
  // Before the first frame a click is dropped (and not counted).
  void addClick();
  // Writes nothing for a key that is down already (the platform repeats it).
  void keyDown(std::uint32_t key);
  void keyUp(std::uint32_t key);

  // The document of everything recorded so far.
  std::string xml() const;
  // Hands the document to the save-file stand-in as "<level name>.xml"; the path written, or
  // none. Recording goes on.
  std::optional<std::filesystem::path> saveXML() const;

 private:
  std::string* currentFrame();

  std::string levelName_;
  std::int32_t fps_;
  std::vector<std::vector<std::string>> blocks_;
  std::int32_t frameCount_ = 0;
  std::uint32_t frameIndex_ = 0;
  std::int32_t clicks_ = 0;
  std::map<std::uint32_t, bool> keys_;
};

}  // namespace tavik
