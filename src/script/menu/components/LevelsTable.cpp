/*
 * Fills a grid of level buttons row by row inside an inner container, which can then be shifted as
 * a whole. Call updateCenter once, after the last addButton: it measures the buttons present, and
 * its nudges add to their current y.
 */
#include "script/menu/components/LevelsTable.h"

#include <cmath>

#include "script/menu/components/buttons/LevelButton.h"

namespace script {

LevelsTable::LevelsTable(std::uint32_t cols, std::uint32_t hSpacing, std::uint32_t vSpacing)
    : cols(cols < 1 ? 1 : cols), hSpacing(hSpacing), vSpacing(vSpacing) {
  container = createViewContainer();
}

LevelsTable::~LevelsTable() {
  if (!disposed) LevelsTable::dispose();
}

void LevelsTable::dispose() {
  if (!disposed && container) {
    container->removeAll();
    container->dispose();
    container = nullptr;
    buttons.clear();
  }
  tavik::TK_ViewContainer::dispose();
}

void LevelsTable::addButton(LevelButton* button) {
  std::uint32_t i = container->numChildren();
  container->addView(button);
  // The child count before adding is the cell index: with 5 columns, index 7 gives column 7 % 5 =
  // 2 and row 7 / 5 = 1, both counted from 0.
  button->setX((i % cols) * (button->width() + hSpacing));
  button->setY(std::floor(i / cols) * (button->height() + vSpacing));
  buttons.push_back(button);
}

void LevelsTable::updateCenter() {
  // Measured in the container's own space, so its present position does not matter: x = -40 and
  // width = 400 give a shift of -160.
  runtime::Rectangle bounds = container->getBounds(container);
  container->setX(-(bounds.width / 2 + bounds.x));
  container->setY(-(bounds.height / 2 + bounds.y));
  // Positions are 1-based and fit 5 columns by 3 rows: 2 to 4 are the middle of the top row, 12 to
  // 14 that of the bottom row. Positions without a button are skipped.
  const std::pair<std::uint32_t, double> nudges[] = {{2, -1}, {3, -2}, {4, -1}, {12, 1}, {13, 2}, {14, 1}};
  for (const auto& [index, dy] : nudges)
    if (LevelButton* button = getButtonAt(index)) button->setY(button->y() + dy);
}

LevelButton* LevelsTable::getButtonAt(std::uint32_t index) const {
  // Rejecting 0 first keeps the unsigned index - 1 from wrapping round.
  if (index < 1 || index > buttons.size()) return nullptr;
  return buttons[index - 1];
}

}  // namespace script
