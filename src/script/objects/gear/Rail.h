#pragma once
#include <cstdint>
#include <vector>

#include "script/objects/base/LevelObject.h"
#include "tavik/platform/display/views/TK_SpriteView.h"
#include "tavik/platform/display/views/TK_ViewContainer.h"
#include "tavik/platform/objects/TK_GameObject.h"

namespace script {

// An elevator's rail, a picture with no physics: `length` nodes ElevatorRail, node i at y i x 70
// from the rail's top, between an ElevatorRailEdge stopper at y -1 and one mirrored in y at
// length x 70 + 1. Its elevator makes it, sets its length while the level variables are read
// (the views exist from its first layer), puts it into the world as an object of its own when the
// elevator is created and destroys it. Nodes dropped by a shorter length, and every node when the
// rail's life ends, go back to the sprite views' pool, which all rails share.
class Rail : public ObjectClass<Rail, tavik::TK_GameObject> {
 public:
  static constexpr const char* QUALIFIED_NAME = "script.objects.gear.Rail";
  static constexpr double NODE_HEIGHT = 70;

  std::uint32_t length() const { return static_cast<std::uint32_t>(nodes_.size()); }
  void setLength(std::uint32_t n);

  bool setProperty(std::string_view name, const tavik::PropertyValue& value) override;

  tavik::TK_SpriteView* upperStopper = nullptr;
  tavik::TK_SpriteView* lowerStopper = nullptr;

 protected:
  void resetFields() override;
  void createView() override;

 private:
  tavik::TK_ViewContainer* nodeContainer_ = nullptr;
  std::vector<tavik::TK_SpriteView*> nodes_;
};

}  // namespace script
