#pragma once
#include <cstdint>
#include <vector>

#include "tavik/platform/display/views/TK_ViewContainer.h"

namespace script {

class LevelButton;

// One page of level buttons: a grid of `cols` columns with the given spacings (px), centred on the
// table's origin by updateCenter. The buttons are not owned. Made with TK_View::construct.
class LevelsTable : public tavik::TK_ViewContainer {
 public:
  ~LevelsTable() override;
  void dispose() override;

  // Places the button in the next cell of the grid, by the button's own drawn size.
  void addButton(LevelButton* button);
  // Centres the grid on the origin and bows the top row up and the bottom row down.
  void updateCenter();
  // The button at a 1-based position, or null outside the table.
  LevelButton* getButtonAt(std::uint32_t index) const;
  std::uint32_t length() const { return static_cast<std::uint32_t>(buttons.size()); }

  std::uint32_t cols;
  std::uint32_t hSpacing;
  std::uint32_t vSpacing;
  tavik::TK_ViewContainer* container = nullptr;
  std::vector<LevelButton*> buttons;

 protected:
  friend class tavik::TK_View;
  LevelsTable(std::uint32_t cols, std::uint32_t hSpacing, std::uint32_t vSpacing);
};

}  // namespace script
