#pragma once
// STAND-IN for the exit until the game objects land: a sensor arch carrying EXIT that opens
// (`isOpened`) once no star is needed any more. Level variable: stars (default 5).
#include <cstdint>

#include "tavik/platform/objects/TK_PhysicObject.h"

namespace script {

class Exit : public tavik::TK_PhysicObject {
 public:
  static constexpr const char* QUALIFIED_NAME = "script.objects.gear.Exit";

  // The stars still needed. While not 0 a new value is stored, and at 0 the doors open; from 0
  // on every change is ignored.
  std::uint32_t stars() const { return stars_; }
  void setStars(std::uint32_t value);
  bool isLastStar() const { return stars_ == 1; }

  bool setProperty(std::string_view name, const tavik::PropertyValue& value) override;
  void createPhysic(const physics::BodyPtr& groundBody) override;
  void onObjectCreated() override;

  bool isOpened = false;

 protected:
  void constructor() override;
  void createView() override;

 private:
  std::uint32_t stars_ = 5;
};

}  // namespace script
