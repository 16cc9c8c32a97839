#pragma once
// STAND-IN for the chest until the game objects land: a solid 80 x 60 px body carrying CHEST.
// open() acts once: Chest sound, its body taken away 1 tick later and `onCollect` raised with
// the chest 75 ticks after the opening (the treasure's rise). Hot from the opening. collectToGUI
// makes `bays`, the treasure the HUD adopts, and flies it over 45 ticks.
#include "runtime/Point.h"
#include "tavik/platform/objects/TK_PhysicObject.h"
#include "tavik/platform/pools/Pooled.h"

namespace script {

class Chest : public tavik::TK_PhysicObject {
 public:
  static constexpr const char* QUALIFIED_NAME = "script.objects.gear.Chest";
  static constexpr int RISE_TICKS = 75;

  Chest();

  void open();
  // The flight into the HUD: two points in the space of the treasure's new parent, the GUI.
  void collectToGUI(runtime::Point startPos, runtime::Point endPos);
  tavik::TK_Signal<tavik::TK_GameObject*>& onCollect() const { return *onCollect_; }
  void createPhysic(const physics::BodyPtr& groundBody) override;
  void update() override;

  bool opened = false;
  tavik::TK_View* bays = nullptr;

 protected:
  void constructor() override;
  void createView() override;
  void destructor() override;

 private:
  int ticks_ = 0;
  tavik::PoolPtr<tavik::TK_Signal<tavik::TK_GameObject*>> onCollect_;
};

}  // namespace script
