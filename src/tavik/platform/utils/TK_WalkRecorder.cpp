/*
 * Builds the walkthrough text as frames arrive. addMouseXY() starts a token with the position,
 * opening a new block when the count has wrapped, and the click and key events append to that
 * token through currentFrame(). xml() joins the tokens of each block with spaces and changes
 * nothing, so it can be called in mid-recording.
 */
#include "tavik/platform/utils/TK_WalkRecorder.h"

#include <pugixml.hpp>
#include <sstream>

#include "runtime/DevFileSaver.h"
#include "runtime/Numbers.h"
#include "tavik/platform/math/TK_Math.h"

namespace tavik {

// With a block length of 0 the count would never wrap, hence the minimum of 1.
TK_WalkRecorder::TK_WalkRecorder(std::string levelName, std::int32_t fps)
    : levelName_(std::move(levelName)), fps_(fps < 1 ? 1 : fps) {
  TK_Math::pseudoRandom = true;
}

std::string* TK_WalkRecorder::currentFrame() {
  if (blocks_.empty()) return nullptr;
  return &blocks_.back()[frameIndex_];
}

void TK_WalkRecorder::addMouseXY(double mouseX, double mouseY) {
  if (frameCount_ == 0) blocks_.emplace_back();
  ++frameCount_;
  // Taken before the count wraps, so that events after a block's last frame still find it: with
  // fps 2 the frames get indexes 0, 1, 0.
  frameIndex_ = static_cast<std::uint32_t>(frameCount_ - 1);
  if (frameCount_ == fps_) frameCount_ = 0;
  blocks_.back().push_back(std::to_string(runtime::toInt32(mouseX)) + "_" + std::to_string(runtime::toInt32(mouseY)));
}

void TK_WalkRecorder::addClick() {
  std::string* frame = currentFrame();
  if (!frame) return;
  *frame += "_click";
  ++clicks_;
}

void TK_WalkRecorder::keyDown(std::uint32_t key) {
  bool& down = keys_[key];
  if (down) return;
  down = true;
  if (std::string* frame = currentFrame()) *frame += "_dn-" + std::to_string(key);
}

void TK_WalkRecorder::keyUp(std::uint32_t key) {
  keys_[key] = false;
  if (std::string* frame = currentFrame()) *frame += "_up-" + std::to_string(key);
}

std::string TK_WalkRecorder::xml() const {
  pugi::xml_document doc;
  pugi::xml_node level = doc.append_child("level");
  level.append_attribute("clicks") = clicks_;
  for (const auto& block : blocks_) {
    std::string data;
    for (const std::string& token : block) {
      if (!data.empty()) data += ' ';
      data += token;
    }
    level.append_child("second").append_attribute("data") = data.c_str();
  }
  std::ostringstream out;
  doc.save(out, "  ");
  return out.str();
}

std::optional<std::filesystem::path> TK_WalkRecorder::saveXML() const {
  return runtime::DevFileSaver::save(levelName_ + ".xml", xml());
}

}  // namespace tavik
