// The engine's process-wide state goes back to what a new process has at every resetAll().
#include <gtest/gtest.h>

#include "runtime/ProcessState.h"
#include "tavik/platform/map/TK_Material.h"
#include "tavik/platform/map/TK_Room.h"
#include "tavik/platform/map/TK_TileBody.h"
#include "tavik/platform/objects/TK_GameObject.h"

namespace {

using namespace tavik;

// The materials' shared list of tile names.
struct TileNames : TK_Material {
  static std::vector<std::string>& list() { return tileNames; }
};

TEST(EngineProcessState, RegistriesCountersAndSwitchesStartAgainAsInANewProcess) {
  TK_GameObject* object = TK_GameObject::createObject<TK_GameObject>();
  object->setID(40);
  TK_GameObject::filingChanges += 3;
  TK_GameObject::enablePooling = false;
  TK_TileBody::lastID = 12;
  TileNames::list().push_back("Ground_a");
  int room = 0;
  TK_Room::selectedRoom = reinterpret_cast<TK_Room*>(&room);  // only compared, never used

  runtime::ProcessState::resetAll();
  EXPECT_FALSE(TK_GameObject::existObjectID(40));
  EXPECT_EQ(TK_GameObject::filingChanges, 0u);
  EXPECT_TRUE(TK_GameObject::enablePooling);
  EXPECT_EQ(TK_TileBody::lastID, 0);
  EXPECT_TRUE(TileNames::list().empty());
  EXPECT_EQ(TK_Room::selectedRoom, nullptr);
  object->generateID();
  EXPECT_EQ(object->id, 1) << "the first id again";
  object->destructor();
}

}  // namespace
