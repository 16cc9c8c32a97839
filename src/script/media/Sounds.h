#pragma once
#include <string>
#include <vector>

namespace script {

// The game's sound effects by sound class: a field holds the class name by which the engine's
// sound player keys the sound (the file assets/sounds/<class>.wav). ARRAY is every sound of the
// game in its fixed order, registered with the sound player by the engine core before anything
// plays; it also holds "SndSawSoft", the saws' loop, which has no field.
class Sounds {
 public:
  static constexpr const char* Bays = "Bays";
  static constexpr const char* BlowUp = "BlowUp";
  static constexpr const char* Button = "Button";
  static constexpr const char* CatchStar = "CatchStar";
  static constexpr const char* CloudHide = "CloudHide";
  static constexpr const char* CloudShow = "CloudShow";
  static constexpr const char* CheckPoint = "CheckPoint";
  static constexpr const char* Chest = "Chest";
  static constexpr const char* Door = "Door";
  static constexpr const char* Elevator = "Elevator";
  static constexpr const char* ElevatorStop = "ElevatorStop";
  static constexpr const char* Error = "Error";
  static constexpr const char* ExitDoor = "ExitDoor";
  static constexpr const char* Jump_1 = "Jump_1";
  static constexpr const char* Jump_2 = "Jump_2";
  static constexpr const char* Jump_3 = "Jump_3";
  static constexpr const char* HeroDamage = "HeroDamage";
  static constexpr const char* HeroDie = "HeroDie";
  static constexpr const char* HappyShout_1 = "HappyShout_1";
  static constexpr const char* HappyShout_2 = "HappyShout_2";
  static constexpr const char* HappyShout_3 = "HappyShout_3";
  static constexpr const char* HappyShout_4 = "HappyShout_4";
  static constexpr const char* GameOver = "GameOver";
  static constexpr const char* KeyCollect = "KeyCollect";
  static constexpr const char* KeyUse = "KeyUse";
  static constexpr const char* LastStar = "LastStar";
  static constexpr const char* Lever = "Lever";
  static constexpr const char* Lock = "Lock";
  static constexpr const char* MenuButton = "MenuButton";
  static constexpr const char* OpenLock = "OpenLock";
  static constexpr const char* PlatfromOpen = "PlatfromOpen";
  static constexpr const char* PlatfromClose = "PlatfromClose";
  static constexpr const char* PortalSparkle = "PortalSparkle";
  static constexpr const char* SawHard = "SawHard";
  static constexpr const char* Spring = "Spring";
  static constexpr const char* ShowStar = "ShowStar";
  static constexpr const char* Spit = "Spit";
  static constexpr const char* SpitEffect = "SpitEffect";
  static constexpr const char* Victory = "Victory";

  // The 40 sound classes in order.
  static const std::vector<std::string> ARRAY;
};

}  // namespace script
