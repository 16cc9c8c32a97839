/*
 * Builds the ordered list of sound classes from the header's constants and one literal.
 */
#include "script/media/Sounds.h"

namespace script {

// A constant added to the header must be entered here too. Static initializers elsewhere can't
// rely on this vector being filled yet.
const std::vector<std::string> Sounds::ARRAY = {
    Bays,          BlowUp,       Button,       CatchStar,    CloudHide,    CloudShow,    CheckPoint,   Chest,
    Door,          Elevator,     ElevatorStop, Error,        ExitDoor,     Jump_1,       Jump_2,       Jump_3,
    HeroDamage,    HeroDie,      HappyShout_1, HappyShout_2, HappyShout_3, HappyShout_4, GameOver,     KeyCollect,
    KeyUse,        LastStar,     Lever,        Lock,         MenuButton,   OpenLock,     PlatfromOpen, PlatfromClose,
    PortalSparkle, "SndSawSoft", SawHard,      Spring,       ShowStar,     Spit,         SpitEffect,   Victory,
};

}  // namespace script
