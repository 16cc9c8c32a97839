#pragma once
#include <cstdint>

#include "script/objects/base/LevelObject.h"
#include "tavik/platform/objects/TK_GameObject.h"

namespace script {

// The thread of a hanging spider, a picture with no physics: the root SpiderWebRoot at (0, 0) and
// below it nodes SpiderWeb, node i at y i x 35, none smoothed. `length` counts the pieces, root
// included (at least 1, at most MAX_LENGTH). Its spider makes it as a child view while its own
// views are made, sets its length, puts it into the world as an object of its own when the spider
// is created and destroys it. Nodes taken off, and the root and every node when the web's life
// ends, go back to the sprite views' pool, the spare list that every web shares.
class Web : public ObjectClass<Web, tavik::TK_GameObject> {
 public:
  static constexpr const char* QUALIFIED_NAME = "script.objects.gear.Web";
  static constexpr double NODE_SIZE = 35;
  static constexpr std::int32_t MAX_LENGTH = 100;

  std::int32_t length() const { return static_cast<std::int32_t>(numChildren()); }
  // Adds nodes at the bottom or takes the lowest off until the web has that many pieces (values
  // below 1 leave the root alone, above MAX_LENGTH count as MAX_LENGTH); nothing before the views.
  void setLength(std::int32_t pieces);

 protected:
  void createView() override;
  void onLifeEnd() override;
};

}  // namespace script
