/*
 * Builds a rail picture as a column of tiles whose number can change once the views exist.
 * createView makes the container and both stoppers, and setLength then adds or drops tiles at the
 * bottom and moves the lower stopper to match.
 */
#include "script/objects/gear/Rail.h"

#include "script/constants/SortingPriority.h"

namespace script {
namespace {

// A new rail's nodes.
constexpr std::uint32_t START_LENGTH = 2;

}  // namespace

void Rail::resetFields() {
  Super::resetFields();
  staticBounds = true;
  sortingPriority = SortingPriority::ZERO;
  upperStopper = lowerStopper = nullptr;
  nodeContainer_ = nullptr;
  nodes_.clear();
}

void Rail::createView() {
  nodeContainer_ = createViewContainer();
  upperStopper = createSpriteView(art("ElevatorRailEdge"), true, 0, -1);
  lowerStopper = createSpriteView(art("ElevatorRailEdge"), true);
  lowerStopper->setScaleY(-1);
  // Comes last because setLength needs the container and moves the lower stopper.
  setLength(START_LENGTH);
}

bool Rail::setProperty(std::string_view name, const tavik::PropertyValue& value) {
  static const tavik::PropertyTable<Rail> table{{"length", &Rail::setLength}};
  if (auto stored = table.set(*this, name, value)) return *stored;
  return Super::setProperty(name, value);
}

void Rail::setLength(std::uint32_t n) {
  // Before createView a length is dropped, not remembered for later.
  if (!nodeContainer_) return;
  while (nodes_.size() < n) {
    tavik::TK_SpriteView* node = keep(tavik::TK_SpriteView::create(art("ElevatorRail"), true));
    node->setY(static_cast<double>(nodes_.size()) * NODE_HEIGHT);
    nodeContainer_->addView(node);
    nodes_.push_back(node);
  }
  while (nodes_.size() > n) {
    nodes_.back()->dispose();
    nodes_.pop_back();
  }
  // With 3 nodes the stopper goes to y 3 x 70 + 1 = 211.
  lowerStopper->setY(static_cast<double>(nodes_.size()) * NODE_HEIGHT + 1);
}

}  // namespace script
