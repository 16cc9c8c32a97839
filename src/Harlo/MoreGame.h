#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Harlo/ShellConfig.h"
#include "Harlo/ShellSettings.h"
#include "runtime/Event.h"

namespace runtime {
class DisplayObjectContainer;
class Sprite;
}  // namespace runtime

namespace harlo {

// The strip of cross-promotion icons in the host's icon container, made once from the remote
// configuration: slot 0 shows the featured game, every other slot a game drawn at random from
// `moreGames`. A slot holds a caption and, over it, its picture loaded from the network (scaled to
// iconWidth x iconWidth px); a click on a slot opens that game's store page. A slot is named "-1"
// for the featured game, else by its game's index in `moreGames`. The strip does not own the
// container, which outlives it.
class MoreGame {
 public:
  MoreGame(std::shared_ptr<runtime::DisplayObjectContainer> moreGameMC, const ShellConfig& data,
           const ShellSettings& settings);
  ~MoreGame();
  MoreGame(const MoreGame&) = delete;
  MoreGame& operator=(const MoreGame&) = delete;

  int iconCount = 0, iconWidth = 0, startX = 0, startY = 0, iconOffesetX = 0, iconOffesetY = 0;

  const std::vector<std::shared_ptr<runtime::Sprite>>& slots() const { return slots_; }

 private:
  class Picture;
  void createGameIcon();
  void addSlot(int i, const ShellGame& game, const std::string& name);
  void onClick(runtime::Event& e);

  std::shared_ptr<runtime::DisplayObjectContainer> moreGame_;
  ShellConfig data_;
  ShellSettings settings_;
  std::vector<std::shared_ptr<runtime::Sprite>> slots_;
};

}  // namespace harlo
